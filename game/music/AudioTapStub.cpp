// Stands in for AudioTap.cpp until the mixer is on this branch: no source, no clip.
#include "game/music/AudioTap.h"
namespace game {
void AudioSourceTap::ResetTo(const platform::GameObject&) {}
bool AudioSourceTap::HasClip() const { return false; }
void AudioSourceTap::GetSpectrumData(float*, int, int) {}
void AudioSourceTap::GetOutputData(float*, int, int) {}
int AudioSourceTap::OutputSampleRate() const { return 48000; }
}
namespace game {
platform::AudioSource* AudioSourceTap::source() const { return nullptr; }
}
