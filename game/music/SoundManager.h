#pragma once
// The one way the game plays sound: a music source that plays one song at a time with volume
// fades, a pool of effect sources for one-shot effects, and the sound state of the sound
// buttons (everything, effects only, silence), applied by muting sources. Lives on the
// "SoundManager" object, which survives scene reloads so the music plays on.

#include <memory>
#include <vector>

#include "game/flow/Singleton.h"
#include "platform/core/Object.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace game {

class SoundManager : public platform::ComponentT<SoundManager, Singleton<SoundManager>> {
  public:
    enum class SoundState { Full = 0, EffectsOnly = 1, Silence = 2 };
    static constexpr float FADE_TIME = 0.5f;  // seconds of every music volume fade

    // --- Settings (scene data) ---
    std::vector<platform::Ref<platform::AudioSource>> efxSource;  // tried in this order
    platform::Ref<platform::AudioSource> musicSource;

    // --- State ---
    SoundState soundState = SoundState::Full;  // not stored between launches
    bool isEffectMute = false;                 // last mute value given to the effect sources

    static SoundManager* instance() { return Instance(); }

    // --- Hooks ---
    // Registers the one manager (a duplicate from a reloaded scene destroys its object).
    void Awake() override { Singleton<SoundManager>::Awake(); }
    void Remap(platform::ReferenceMap& map) override;

    // --- Operations ---
    // The song already playing (same clip name) only fades back up; any other starts from the
    // beginning at volume 0 and fades in. Either way a pending StopMusic is cancelled.
    void PlayMusic(const std::shared_ptr<platform::AudioClip>& clip);
    // Fades the music out, then stops it.
    void StopMusic();
    // Fades the music volume to v; the song plays on.
    void FadeMusic(float v);
    // Plays the clip once on the first idle effect source; with none idle the effect is dropped.
    void PlaySingle(const std::shared_ptr<platform::AudioClip>& clip);
    // Full <-> Silence; EffectsOnly stays. Then applies the state.
    void ToogleState();
    // Only the music source's mute flag; the state is left as it is.
    void MuteMusic(bool mute);
    bool isMusicMute() const;

  private:
    void ApplyState();
    void MuteEffects(bool mute);
    void OnFadeOff();
    // Ends any volume fade of the music source without completing it (its action never runs).
    void KillFade();
    void FadeTo(float v, bool stopAfter);
};

}  // namespace game
