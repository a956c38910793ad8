/*
 * Drives the music through its volume and the sound state through mute flags, so a fade and a mute
 * never overwrite each other. Each music operation first kills the running fade and then starts
 * its own, which leaves one tween at a time writing the volume. Stopping is merely an action at
 * the end of a fade to 0, so killing that fade also cancels the stop. Effects bypass all this and
 * borrow whichever pooled source is idle.
 */
#include "game/music/SoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

namespace game {

void SoundManager::Remap(platform::ReferenceMap& map) {
    map(efxSource);
    map(musicSource);
}

void SoundManager::PlayMusic(const std::shared_ptr<platform::AudioClip>& clip) {
    platform::AudioSource* src = musicSource.get();
    if (!src) return;
    if (!clip) {
        platform::Log::Warning("sound: PlayMusic without a clip; the music is left as it is");
        return;
    }
    // By name: a song reloaded from its file is still the song that is playing.
    const auto& current = src->clip();
    // The isPlaying test matters: a song that has ended or been stopped takes the path below and
    // starts again.
    if (current && current->name() == clip->name() && src->isPlaying()) {
        KillFade();
        FadeTo(1, false);
        return;
    }
    KillFade();
    src->SetClip(clip);
    // Set before Play, so that the new song is not heard at the volume the old one had.
    src->volume = 0;
    src->Play();
    FadeTo(1, false);
}

void SoundManager::StopMusic() {
    if (!musicSource) return;
    KillFade();
    FadeTo(0, true);
}

void SoundManager::FadeMusic(float v) {
    if (!musicSource) return;
    KillFade();
    FadeTo(v, false);
}

void SoundManager::PlaySingle(const std::shared_ptr<platform::AudioClip>& clip) {
    if (!clip) return;
    for (auto& ref : efxSource) {
        platform::AudioSource* src = ref.get();
        // A busy source is passed over rather than cut off.
        if (!src || src->isPlaying()) continue;
        src->SetClip(clip);
        src->Play();
        return;
    }
}

void SoundManager::ToogleState() {
    if (soundState == SoundState::Full) {
        soundState = SoundState::Silence;
    } else if (soundState == SoundState::Silence) {
        soundState = SoundState::Full;
    }
    ApplyState();
}

void SoundManager::MuteMusic(bool mute) {
    if (platform::AudioSource* src = musicSource.get()) src->mute = mute;
}

bool SoundManager::isMusicMute() const {
    const platform::AudioSource* src = musicSource.get();
    return src != nullptr && src->mute;
}

void SoundManager::ApplyState() {
    bool music;
    switch (soundState) {
        case SoundState::Full:
            music = false;
            break;
        case SoundState::EffectsOnly:
            music = true;
            break;
        case SoundState::Silence:
            music = true;
            break;
        // A value outside the enum leaves every mute flag as it was.
        default:
            return;
    }
    MuteEffects(soundState == SoundState::Silence);
    MuteMusic(music);
}

void SoundManager::MuteEffects(bool mute) {
    // Recorded even if no effect source is alive.
    isEffectMute = mute;
    for (auto& ref : efxSource)
        if (platform::AudioSource* src = ref.get()) src->mute = mute;
}

void SoundManager::OnFadeOff() {
    if (platform::AudioSource* src = musicSource.get()) src->Stop();
}

void SoundManager::KillFade() {
    if (platform::AudioSource* src = musicSource.get()) platform::Tweens::Kill(*src, false);
}

void SoundManager::FadeTo(float v, bool stopAfter) {
    // Callers have already checked that the source exists, since it is dereferenced here. The
    // tween is tied to the source, which is how KillFade finds it.
    platform::AudioSource* src = musicSource.get();
    platform::TweenHandle fade = platform::Tween::Float(
        *src, [src] { return src->volume; }, [src](float x) { src->volume = x; }, v, FADE_TIME);
    if (stopAfter) fade.OnComplete([this] { OnFadeOff(); });
}

}  // namespace game
