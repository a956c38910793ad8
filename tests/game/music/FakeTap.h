#pragma once
// A prepared music frame for the detector: both channels get the same spectrum and samples.

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/music/AudioTap.h"

namespace game::testing {

class FakeTap final : public AudioTap {
  public:
    explicit FakeTap(int sampleRate = 48000) : rate(sampleRate), spectrum(1024, 0.0f), samples(1024, 0.0f) {}

    bool HasClip() const override { return hasClip; }
    void GetSpectrumData(float* out, int n, int channel) override {
        ++spectrumReads;
        std::copy_n(spectrum.begin(), n, out);
    }
    void GetOutputData(float* out, int n, int channel) override { std::copy_n(samples.begin(), n, out); }
    int OutputSampleRate() const override { return rate; }

    void Silence() {
        std::fill(spectrum.begin(), spectrum.end(), 0.0f);
        std::fill(samples.begin(), samples.end(), 0.0f);
    }
    void SetBins(int lo, int hi, float v) { std::fill(spectrum.begin() + lo, spectrum.begin() + hi + 1, v); }
    void SetLevel(float v) { std::fill(samples.begin(), samples.end(), v); }

    // Spectrum bins [lo, hi] read by band `band` of a detector with `bands` bands at `rate`
    // (three equal bands per octave, octave edges halving from the Nyquist rate, bins indexed
    // by frequency over the full rate).
    static std::pair<int, int> BandBins(int rate, int bands, int band) {
        float sr = static_cast<float>(rate), nyq = sr * 0.5f;
        int octaves = bands / 3, i = band / 3, j = band % 3;
        float lowF = i == 0 ? 0.0f : nyq / std::ldexp(1.0f, octaves - i);
        float hiF = nyq / std::ldexp(1.0f, octaves - 1 - i);
        float step = (hiF - lowF) / 3.0f;
        auto index = [&](float f) {
            float w = sr / 1024.0f * 0.5f;
            if (f < w) return 0;
            if (f > nyq - w) return 511;
            return static_cast<int>(f / sr * 1024.0f);
        };
        float f = lowF;
        for (int k = 0; k < j; ++k) f += step;
        return {index(f), index(f + step)};
    }

    int rate;
    bool hasClip = true;
    std::vector<float> spectrum;
    std::vector<float> samples;
    int spectrumReads = 0;
};

}  // namespace game::testing
