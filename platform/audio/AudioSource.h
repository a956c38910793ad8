#pragma once
// A component that plays a clip through the mixer and reports what it produced.
//
// The settings below are plain fields, as a scene or a tween sets them; the mixer picks them
// up at every Play and twice a frame (FrameBegin, FrameEnd). A copy (Instantiate) has the
// same settings and clip but its own voice, and is not playing.
//
// Analysis data (GetOutputData, GetSpectrumData) is the source's signal after `volume` and
// before `mute`: a muted source keeps playing silently, keeps its position, and still shows
// its signal, so the beat detector and the visualiser keep moving while the player has the
// music muted. A stopped source reads zeros. Both reads allocate nothing after the first
// call with a given size (spectra keep their FFT plans and buffers per source).

#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/FftAnalyzer.h"
#include "platform/core/Component.h"

namespace platform {

class AudioClip;

class AudioSource : public ComponentT<AudioSource>, public VoiceOwner {
  public:
    float volume = 1;   // 0..1
    float pitch = 1;    // playback rate, 0..4
    bool mute = false;  // plays on silently
    bool loop = false;
    bool playOnAwake = false;          // plays when the component becomes live (each time it is enabled)
    AudioBus bus = AudioBus::Effects;  // whose master volume it is heard at

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the source (the new one plays on the next Play).
    void SetClip(std::shared_ptr<AudioClip> clip);

    // From the start of the clip; does nothing without a clip (or without an audio engine).
    void Play();
    void Stop();
    bool isPlaying() const;
    // Playback position in seconds; 0 when stopped.
    float time() const;

    // n magnitudes from 0 Hz to half the output rate over the last 2n output samples of
    // `channel` (0 left, 1 right); n a power of two, 64..8192. See FftAnalyzer.h for the scale.
    void GetSpectrumData(float* out, int n, int channel, FFTWindow window = FFTWindow::BlackmanHarris);
    // The last n samples (oldest first, n <= 16384) this source produced on `channel`.
    void GetOutputData(float* out, int n, int channel);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    VoiceParams CurrentParams() const override { return {volume, pitch, mute, loop, bus}; }

  private:
    // The voice, taken on first use; held until the component goes away.
    bool EnsureVoice();
    void ReleaseVoice();

    std::shared_ptr<AudioClip> clip_;
    std::weak_ptr<Mixer> mixer_;
    int voice_ = -1;
    // Spectra of the two most recent sizes or windows; made on first use, reused after.
    std::unique_ptr<FftAnalyzer> analyzers_[2];
    int nextAnalyzer_ = 0;
    // The last spectrum of each channel and the samples it came from: the beat detector and the
    // visualiser ask for the same one in a tick, and the transform is a pure function of them.
    struct LastSpectrum {
        FFTWindow window = FFTWindow::Rectangular;
        std::vector<float> samples, spectrum;
    };
    LastSpectrum last_[2];
};

}  // namespace platform
