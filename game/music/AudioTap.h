#pragma once
// What the beat detector reads from the music each frame: whether a clip is there, the
// windowed magnitude spectrum and the raw output samples of one channel, and the output rate.
// In the game it is an audio source (AudioSourceTap); tests and the benchmark feed prepared
// frames through their own tap.

#include "platform/core/Object.h"

namespace platform {
class AudioSource;
class GameObject;
}  // namespace platform

namespace game {

class AudioTap {
  public:
    virtual ~AudioTap() = default;
    virtual bool HasClip() const = 0;
    // n magnitudes over equal steps from 0 Hz to half the output rate (Blackman-Harris window).
    virtual void GetSpectrumData(float* out, int n, int channel) = 0;
    // The last n output samples of the channel, in -1..1.
    virtual void GetOutputData(float* out, int n, int channel) = 0;
    virtual int OutputSampleRate() const = 0;
};

// Reads an audio source of the mixer; reads as "no clip" once the source is gone.
class AudioSourceTap final : public AudioTap {
  public:
    void Reset(platform::AudioSource* s);
    // Taps the first audio source on the object (none: reads as no clip).
    void ResetTo(const platform::GameObject& obj);
    platform::AudioSource* source() const;

    bool HasClip() const override;
    void GetSpectrumData(float* out, int n, int channel) override;
    void GetOutputData(float* out, int n, int channel) override;
    int OutputSampleRate() const override;

  private:
    platform::Ref<platform::AudioSource> source_;
};

}  // namespace game
