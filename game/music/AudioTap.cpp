/*
 * Forwards the detector's reads to one referenced audio source, which can be set directly or taken
 * from an object. HasClip copes with an absent source, while the two data reads dereference it, so
 * callers check HasClip or source() first.
 */
#include "game/music/AudioTap.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace game {

void AudioSourceTap::Reset(platform::AudioSource* s) {
    source_.Reset(s);
}

platform::AudioSource* AudioSourceTap::source() const {
    return source_.get();
}

void AudioSourceTap::ResetTo(const platform::GameObject& obj) {
    source_.Reset(obj.GetComponent<platform::AudioSource>());
}

bool AudioSourceTap::HasClip() const {
    const platform::AudioSource* s = source_.get();
    return s != nullptr && s->clip() != nullptr;
}

void AudioSourceTap::GetSpectrumData(float* out, int n, int channel) {
    source_->GetSpectrumData(out, n, channel, platform::FFTWindow::BlackmanHarris);
}

void AudioSourceTap::GetOutputData(float* out, int n, int channel) {
    source_->GetOutputData(out, n, channel);
}

// The rate belongs to the audio output, not to the clip, so it needs no source.
int AudioSourceTap::OutputSampleRate() const {
    return platform::AudioSettings::outputSampleRate();
}

}  // namespace game
