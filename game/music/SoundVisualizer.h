#pragma once
// A decorative spectrum display: 16 bars whose heights and colours follow the 16 lowest
// spectrum values of the music source (the first audio source of "SoundManager").

#include <array>
#include <vector>

#include "game/music/AudioTap.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class SoundVisualizer : public platform::ComponentT<SoundVisualizer> {
  public:
    static constexpr int BAR_COUNT = 16;

    // --- Settings ---
    std::array<platform::Ref<platform::GameObject>, BAR_COUNT> bars;  // made before the first frame
    platform::Ref<platform::GameObject> bar;                          // template of one bar (a sprite)
    float colorMultiplyer = 1;                                        // 0..10: spectrum value to hue
    float hueOffset = 0;                                              // 0..1: the hue of silence
    float s = 1;                                                      // 0..1: saturation of the bars
    float v = 1;                                                      // 0..1: brightness of the bars
    // With "reduce flashing" on the bars follow the spectrum through a smoothing of this time
    // constant (seconds): the bass bins jump from frame to frame, and a bar then flickers in
    // height and hue; smoothed, a 5 Hz swing keeps a fifth of its depth.
    float calm_time = 0.15f;

  private:
    AudioSourceTap music_;  // the first source of "SoundManager", looked up again while missing
    AudioTap* tap_ = nullptr;
    std::vector<float> spectrum_ = std::vector<float>(1024, 0.0f);
    std::array<float, BAR_COUNT> shown_{};  // the smoothed values drawn while flashing is reduced

  public:
      // --- Hooks ---
      // Makes the bars 64 units apart, centred on this object and 260 units below it (the
      // object rides with the view, so the bars stand on the floor wherever the run is).
      void Start() override;
      // Bar heights and colours from this frame's spectrum.
      void Update() override;
      void Remap(platform::ReferenceMap& map) override;

      // --- Operations ---
      static platform::Color HSVtoRGB(float hue, float saturation, float value, float alpha);
      // Reads from `tap` instead of the sound manager's music source (tests).
      void SetTap(AudioTap* tap) { tap_ = tap; }
};

}  // namespace game
