#pragma once
// Helpers for the audio tests: sound files written with libsndfile, signals, a headless rig.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"

namespace audiotest {

namespace fs = std::filesystem;
constexpr double kPi = 3.14159265358979323846;

inline std::vector<float> Sine(double freq, double amp, int rate, int frames, int channels = 1) {
    std::vector<float> s(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i * channels + c)] =
                static_cast<float>(amp * std::sin(2 * kPi * freq * i / rate));
    return s;
}

// A fresh folder under the build's temp area, removed with the object.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("ticles-audio-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path operator/(const std::string& f) const { return path / f; }
};

inline bool WriteSound(const fs::path& file, int format, const std::vector<float>& samples, int channels,
                       int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    double quality = 0.9;  // lossy encoders: high quality, so that round trips stay close
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    bool ok = true;
    for (sf_count_t at = 0; at < frames && ok;
         at += 4096) {  // in pieces: libvorbis overflows its stack on one huge write
        sf_count_t n = std::min<sf_count_t>(4096, frames - at);
        ok = sf_writef_float(f, samples.data() + at * channels, n) == n;
    }
    return sf_close(f) == 0 && ok;
}

// Counts log lines at or above `level` while alive.
struct LogCounter {
    std::vector<std::string> lines;
    explicit LogCounter(platform::LogLevel level = platform::LogLevel::Warning) {
        platform::Log::SetCapture([this, level](platform::LogLevel l, std::string_view m) {
            if (l >= level) lines.emplace_back(m);
        });
    }
    ~LogCounter() { platform::Log::SetCapture(nullptr); }
};

// Frequency from the rising zero crossings of one channel, with sub-sample interpolation.
inline double ZeroCrossingFrequency(const std::vector<float>& s, int channels, int channel, int rate) {
    double first = -1, last = -1;
    int count = 0;
    size_t frames = s.size() / channels;
    for (size_t i = 1; i < frames; ++i) {
        float a = s[(i - 1) * channels + channel], b = s[i * channels + channel];
        if (a < 0 && b >= 0) {
            double t = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    }
    return count < 2 ? 0 : (count - 1) * rate / (last - first);
}

// A headless host with the audio engine, recording every pulled frame.
struct Rig {
    platform::Host host;
    platform::AudioEngine& engine;
    std::vector<float> out;  // interleaved stereo, everything pulled so far

    explicit Rig(uint32_t seed = 1, int fps = 60)
        : host(Config(seed, fps)), engine(host.AddService<platform::AudioEngine>()) {
        engine.SetSink([this](const float* s, int frames) { out.insert(out.end(), s, s + frames * 2); });
    }
    static platform::HostConfig Config(uint32_t seed, int fps) {
        platform::HostConfig c;
        c.seed = seed;
        c.tickRate = fps;
        return c;
    }
    platform::AudioSource& Source(const std::string& name = "source") {
        return host.scene().CreateObject(name).AddComponent<platform::AudioSource>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    std::vector<float> Channel(int c) const {
        std::vector<float> v(out.size() / 2);
        for (size_t i = 0; i < v.size(); ++i) v[i] = out[i * 2 + static_cast<size_t>(c)];
        return v;
    }
};

}  // namespace audiotest
