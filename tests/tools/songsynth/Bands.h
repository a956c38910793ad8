#pragma once
// Band energies for checking where in the spectrum a sound lives.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tools/songsynth/Synth.h"

namespace songsynth {

// The mono mix through two high-pass stages at lowHz and two low-pass stages at highHz (0: open).
inline std::vector<float> Band(const StereoBuffer& audio, float lowHz, float highHz) {
    Svf hp1, hp2, lp1, lp2;
    hp1.SetCutoff(std::max(lowHz, 10.0f), 0.7f);
    hp2.SetCutoff(std::max(lowHz, 10.0f), 0.7f);
    lp1.SetCutoff(highHz > 0 ? highHz : 20000.0f, 0.7f);
    lp2.SetCutoff(highHz > 0 ? highHz : 20000.0f, 0.7f);
    std::vector<float> out(audio.Frames());
    for (size_t i = 0; i < out.size(); ++i) {
        float x = 0.5f * (audio.left[i] + audio.right[i]);
        if (lowHz > 0) x = hp2.High(hp1.High(x));
        if (highHz > 0) x = lp2.Low(lp1.Low(x));
        out[i] = x;
    }
    return out;
}

inline double Energy(const std::vector<float>& x, int64_t from, int64_t to) {
    double e = 1e-12;
    const int64_t end = std::min<int64_t>(to, static_cast<int64_t>(x.size()));
    for (int64_t i = std::max<int64_t>(0, from); i < end; ++i) e += static_cast<double>(x[i]) * x[i];
    return e;
}

inline double Energy(const std::vector<float>& x) {
    return Energy(x, 0, static_cast<int64_t>(x.size()));
}

}  // namespace songsynth
