// The live device (SDL's dummy driver in tests) and the fallback when no device opens.

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/platform/audio/AudioTestUtil.h"

namespace {

using namespace audiotest;
using platform::AudioEngine;

struct DriverOverride {
    std::string saved;
    bool had;
    explicit DriverOverride(const char* driver) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        had = old != nullptr;
        if (had) saved = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverOverride() {
        if (had) {
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
};

// The ticks mix the music at game time's position; the device's thread plays it from the queue.
TEST(AudioEngine, DevicePlaysWhatTheTicksMixedAndStreamsSongs) {
    DriverOverride driver("dummy");
    TempDir dir;
    ASSERT_TRUE(WriteSound(dir / "song.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                           Sine(330, 0.3, 44100, 44100 * 12, 2), 2, 44100));
    platform::HostConfig cfg;
    platform::Host host(cfg);
    platform::AudioEngineConfig audio;
    audio.headless = false;
    auto& engine = host.AddService<AudioEngine>(audio);
    ASSERT_EQ(engine.mode(), AudioEngine::Mode::Device);
    auto& src = host.scene().CreateObject("music").AddComponent<platform::AudioSource>();
    auto song = platform::AudioClip::Load(dir / "song.ogg");
    ASSERT_TRUE(song);
    EXPECT_TRUE(song->streamed());  // 12 s: streamed by default
    src.SetClip(song);
    src.Play();
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(600)) {
        host.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(src.isPlaying());
    // The song's position is the ticks' (1/60 s each), however far the device has played.
    EXPECT_NEAR(src.time(), static_cast<float>(host.time().unscaledTime), 0.03f);
    std::vector<float> out(1024);
    src.GetOutputData(out.data(), 1024, 1);
    float peak = 0;
    for (float x : out) peak = std::max(peak, std::fabs(x));
    EXPECT_NEAR(peak, 0.3f, 0.05f);  // the streamed song, not an underrun's silence
    EXPECT_GT(engine.framesPulled(), 0u);
    ASSERT_TRUE(engine.queue());
    // The dummy driver plays on its own thread; what it played came from the ticks.
    EXPECT_GT(engine.queue()->played(), 0u);
    EXPECT_LE(engine.queue()->played(), engine.framesPulled());
}

// Whether the streaming thread decodes ahead or the tick decodes in place, every tick mixes
// the same samples: back-to-back ticks that outrun the thread, a change of pitch, a catch-up
// pull longer than a fill and the loop over the song's end included.
TEST(AudioEngine, TheStreamingThreadNeverChangesWhatATickMixes) {
    TempDir dir;
    ASSERT_TRUE(WriteSound(dir / "song.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                           Sine(330, 0.3, 44100, 44100 * 3, 2), 2, 44100));
    auto mix = [&](bool ahead) {
        platform::Host host;
        platform::AudioEngineConfig audio;
        audio.streamAhead = ahead;
        auto& engine = host.AddService<AudioEngine>(audio);
        std::vector<float> heard;
        engine.SetSink([&](const float* s, int n) { heard.insert(heard.end(), s, s + 2 * n); });
        auto& src = host.scene().CreateObject("music").AddComponent<platform::AudioSource>();
        src.SetClip(platform::AudioClip::Load(dir / "song.ogg", platform::AudioClipLoadType::Streaming));
        src.loop = true;
        src.Play();
        for (int tick = 0; tick < 400; ++tick) {
            if (tick == 150) src.pitch = 1.7f;
            if (tick == 250) src.pitch = 1;
            host.RunFrame();
        }
        engine.Pull(48000 * 2);  // two seconds at once, as after a long stall
        for (int tick = 0; tick < 100; ++tick) host.RunFrame();
        return heard;
    };
    const std::vector<float> inPlace = mix(false), ahead = mix(true);
    ASSERT_EQ(inPlace.size(), ahead.size());
    EXPECT_TRUE(inPlace == ahead);
    float peak = 0;
    for (size_t i = inPlace.size() - 4800; i < inPlace.size(); ++i)
        peak = std::max(peak, std::fabs(inPlace[i]));
    EXPECT_GT(peak, 0.2f);  // still the song, not silence
}

TEST(AudioEngine, NoDeviceWarnsOnceAndRunsOnInPullMode) {
    DriverOverride driver("no-such-driver");
    LogCounter log;
    platform::Host host;
    platform::AudioEngineConfig audio;
    audio.headless = false;
    auto& engine = host.AddService<AudioEngine>(audio);
    EXPECT_EQ(engine.mode(), AudioEngine::Mode::Pull);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("without sound"), std::string::npos);
    auto& src = host.scene().CreateObject("music").AddComponent<platform::AudioSource>();
    src.SetClip(platform::AudioClip::FromSamples("tone", Sine(440, 0.5, 48000, 48000), 1, 48000));
    src.Play();
    for (int i = 0; i < 30; ++i) host.RunFrame();
    EXPECT_FLOAT_EQ(src.time(), 0.5f);
    EXPECT_EQ(platform::AudioSettings::outputSampleRate(), 48000);
}

// ALSA with no sound card prints a screenful of its own before SDL gives up; the player sees
// only the game's line.
TEST(AudioEngine, NoSoundCardPrintsOnlyTheGamesOwnLine) {
    DriverOverride driver("alsa");
    testing::internal::CaptureStderr();
    {
        platform::Host host;
        platform::AudioEngineConfig audio;
        audio.headless = false;
        auto& engine = host.AddService<AudioEngine>(audio);
        if (engine.mode() == AudioEngine::Mode::Device) {
            testing::internal::GetCapturedStderr();
            GTEST_SKIP() << "this machine has a sound card";
        }
    }
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(printed.rfind("ticles warning: audio: no sound device", 0), 0u) << printed;
}

}  // namespace
