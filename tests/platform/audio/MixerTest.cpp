// Playback: position, mute, pitch, loop, the output history, determinism, and sources that
// outlive a scene reload or are copied.

#include <cstring>
#include <functional>

#include "platform/core/Scene.h"
#include "tests/platform/audio/AudioTestUtil.h"

namespace {

using namespace audiotest;
using platform::AudioClip;
using platform::AudioSource;

// Frame i holds (i + 1) / 2^20 on the left and minus that on the right: every sample is
// distinct, so any skipped, repeated or misplaced frame shows.
std::shared_ptr<AudioClip> Ramp(int frames, const std::string& name = "ramp") {
    std::vector<float> s(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        s[2 * static_cast<size_t>(i)] = static_cast<float>(i + 1) / 1048576.0f;
        s[2 * static_cast<size_t>(i) + 1] = -static_cast<float>(i + 1) / 1048576.0f;
    }
    return AudioClip::FromSamples(name, s, 2, 48000);
}

TEST(AudioMixer, PullModeMixesExactlyTheFramesTimeAsks) {
    Rig rig;
    rig.Frames(60);
    EXPECT_EQ(rig.engine.framesPulled(), 48000u);  // 800 a frame at 60 fps
    Rig odd(1, 7);                                 // 6857.14... a frame: the fraction is carried
    odd.Frames(7);
    EXPECT_EQ(odd.engine.framesPulled(), 48000u);
    // Pause does not stop audio: it runs on the unscaled clock.
    platform::Time::SetTimeScale(0);
    rig.Frames(60);
    EXPECT_EQ(rig.engine.framesPulled(), 96000u);
}

TEST(AudioMixer, OutputHistoryEqualsWhatWasMixed) {
    Rig rig;
    auto& src = rig.Source();
    src.SetClip(Ramp(96000));
    src.volume = 0.5f;
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    rig.Frames(10);  // 8000 frames
    std::vector<float> left(1024), right(1024);
    src.GetOutputData(left.data(), 1024, 0);
    src.GetOutputData(right.data(), 1024, 1);
    for (int i = 0; i < 1024; ++i) {
        size_t frame = 8000 - 1024 + static_cast<size_t>(i);
        ASSERT_EQ(left[i], rig.out[frame * 2]);
        ASSERT_EQ(right[i], rig.out[frame * 2 + 1]);
        ASSERT_EQ(left[i], 0.5f * static_cast<float>(frame + 1) / 1048576.0f);
    }
    EXPECT_FLOAT_EQ(src.time(), 8000.0f / 48000);
    // Another channel, a source that never played: zeros. Reads longer than the history are
    // zero-padded at the old end.
    std::vector<float> other(1024, 9.f);
    src.GetOutputData(other.data(), 1024, 2);
    EXPECT_EQ(other, std::vector<float>(1024, 0.f));
    auto& idle = rig.Source("idle");
    idle.GetOutputData(other.data(), 1024, 0);
    EXPECT_EQ(other, std::vector<float>(1024, 0.f));
    std::vector<float> longRead(20000, 9.f);
    src.GetOutputData(longRead.data(), 20000, 0);
    EXPECT_EQ(longRead[0], 0.f);
    EXPECT_EQ(longRead[19999], left[1023]);

    // Stopped: position 0, and the history fills with silence.
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.f);
    rig.Frames(2);
    src.GetOutputData(left.data(), 1024, 0);
    EXPECT_EQ(left, std::vector<float>(1024, 0.f));
}

TEST(AudioMixer, MuteKeepsPlayingSilentlyAndKeepsThePosition) {
    Rig rig;
    auto& muted = rig.Source("muted");
    auto& plain = rig.Source("plain");
    for (auto* s : {&muted, &plain}) s->SetClip(Ramp(96000));
    muted.Play();
    rig.Frames(10);
    muted.mute = true;
    rig.Frames(20);
    // Only the muted source plays: the mix is silent from the frame the mute arrived.
    for (size_t i = 8000 * 2; i < rig.out.size(); ++i) ASSERT_EQ(rig.out[i], 0.f);
    EXPECT_TRUE(muted.isPlaying());
    EXPECT_FLOAT_EQ(muted.time(), 24000.0f / 48000);
    // Its analysis data is still the signal (see AudioSource.h: the beat detector keeps moving).
    std::vector<float> left(1024);
    muted.GetOutputData(left.data(), 1024, 0);
    EXPECT_EQ(left[1023], 24000.0f / 1048576.0f);
    muted.mute = false;
    rig.Frames(1);
    EXPECT_EQ(rig.out[24000 * 2], 24001.0f / 1048576.0f);  // picks up exactly where it was
}

TEST(AudioMixer, PitchChangesThePlaybackRate) {
    struct Case {
        float pitch;
        double tone;  // Hz heard from a 1 kHz clip
    };
    for (Case c : {Case{2.0f, 2000}, Case{0.5f, 500}, Case{1.5f, 1500}}) {
        SCOPED_TRACE(c.pitch);
        Rig rig;
        auto& src = rig.Source();
        src.SetClip(AudioClip::FromSamples("tone", Sine(1000, 0.5, 48000, 480000), 1, 48000));
        src.pitch = c.pitch;
        src.Play();
        rig.Frames(60);
        EXPECT_NEAR(src.time(), c.pitch, 1e-4);
        EXPECT_NEAR(ZeroCrossingFrequency(rig.Channel(0), 1, 0, 48000), c.tone, c.tone * 1e-4);
    }
    // Pitch 0 holds the position; a pitch set while playing applies from the next frame.
    Rig rig;
    auto& src = rig.Source();
    src.SetClip(Ramp(96000));
    src.Play();
    rig.Frames(10);
    src.pitch = 0;
    rig.Frames(10);
    EXPECT_FLOAT_EQ(src.time(), 8000.0f / 48000);
    EXPECT_TRUE(src.isPlaying());
}

TEST(AudioMixer, LoopWrapsAndAClipWithoutLoopStopsAtItsEnd) {
    TempDir dir;
    std::vector<float> s(1000 * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i / 2 + 1) / 1048576.0f;
    ASSERT_TRUE(WriteSound(dir / "short.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, s, 2, 48000));
    auto decoded = AudioClip::FromSamples("short", s, 2, 48000);
    auto streamed = AudioClip::Load(dir / "short.wav", platform::AudioClipLoadType::Streaming);
    ASSERT_TRUE(streamed);
    for (const auto& clip : {decoded, streamed}) {
        SCOPED_TRACE(clip->streamed() ? "streamed" : "decoded");
        Rig rig;
        auto& looped = rig.Source("looped");
        looped.SetClip(clip);
        looped.loop = true;
        looped.Play();
        rig.Frames(3);  // 2400 frames: two wraps
        EXPECT_TRUE(looped.isPlaying());
        EXPECT_FLOAT_EQ(looped.time(), 400.0f / 48000);
        for (size_t i = 0; i < 2400; ++i)
            ASSERT_EQ(rig.out[i * 2], static_cast<float>(i % 1000 + 1) / 1048576.0f) << i;

        looped.loop = false;  // finishes the pass it is in
        rig.Frames(1);
        EXPECT_FALSE(looped.isPlaying());
        EXPECT_EQ(looped.time(), 0.f);
        EXPECT_EQ(rig.out[2999 * 2], 1000.0f / 1048576.0f);
        EXPECT_EQ(rig.out[3000 * 2], 0.f);

        looped.Play();  // and plays again from the start
        rig.Frames(1);
        EXPECT_EQ(rig.out[3200 * 2], 1.0f / 1048576.0f);
    }
}

// Noise from the host's seeded generator, a streamed song and a pitched effect: the pulled
// samples and the spectra of every frame hash the same on two runs with the same seed.
uint64_t RunHash(uint32_t seed, const fs::path& song) {
    Rig rig(seed);
    std::vector<float> noise(48000);
    for (float& x : noise) x = rig.host.random().Range(-0.5f, 0.5f);
    auto& a = rig.Source("noise");
    a.SetClip(AudioClip::FromSamples("noise", noise, 1, 48000));
    a.loop = true;
    a.pitch = 1.37f;
    a.Play();
    auto& b = rig.Source("song");
    b.SetClip(AudioClip::Load(song, platform::AudioClipLoadType::Streaming));
    b.Play();
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const float* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &p[i], 4);
            h = (h ^ bits) * 1099511628211ull;
        }
    };
    std::vector<float> spectrum(1024);
    for (int f = 0; f < 120; ++f) {
        rig.host.RunFrame();
        for (auto* s : {&a, &b})
            for (int c = 0; c < 2; ++c) {
                s->GetSpectrumData(spectrum.data(), 1024, c);
                mix(spectrum.data(), spectrum.size());
            }
    }
    mix(rig.out.data(), rig.out.size());
    return h;
}

TEST(AudioMixer, HeadlessRunsWithTheSameSeedProduceTheSameSamplesAndSpectra) {
    TempDir dir;
    fs::path song = dir / "song.ogg";
    ASSERT_TRUE(
        WriteSound(song, SF_FORMAT_OGG | SF_FORMAT_VORBIS, Sine(220, 0.3, 44100, 44100 * 3), 1, 44100));
    uint64_t first = RunHash(42, song);
    EXPECT_EQ(first, RunHash(42, song));
    EXPECT_NE(first, RunHash(43, song));
}

TEST(AudioMixer, PersistentSourcesPlayOnThroughSceneReloads) {
    Rig rig;
    platform::Scene& scene = rig.host.scene();
    AudioSource* music = nullptr;
    scene.Register(0, "Game", [&](platform::Scene& s) {
        if (!music) {  // the first load makes the persistent sound object, as a singleton would
            auto& obj = s.CreateObject("SoundManager");
            platform::DontDestroyOnLoad(obj);
            music = &obj.AddComponent<AudioSource>();
        }
        auto& fx = s.CreateObject("effect").AddComponent<AudioSource>();  // dies with each reload
        fx.SetClip(Ramp(100, "fx"));
        fx.mute = true;
        fx.Play();
    });
    scene.LoadScene(0);
    ASSERT_TRUE(music);
    music->SetClip(Ramp(480000));
    music->Play();
    rig.Frames(10);
    scene.LoadScene(0);
    rig.Frames(10);
    scene.LoadScene(0);
    rig.Frames(10);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->time(), 24000.0f / 48000);
    for (size_t i = 0; i < 24000; ++i) ASSERT_EQ(rig.out[i * 2], static_cast<float>(i + 1) / 1048576.0f) << i;
    // The reloaded scenes' sources gave their voices back.
    EXPECT_EQ(rig.engine.mixer().voicesInUse(), 2);
}

TEST(AudioMixer, ACopiedSourceHasItsOwnVoice) {
    Rig rig;
    auto& original = rig.Source("original");
    original.SetClip(Ramp(96000));
    original.volume = 0.25f;
    original.playOnAwake = true;
    original.Play();
    rig.Frames(5);
    auto& copyObj = platform::Instantiate(original.gameObject());
    auto* copy = copyObj.GetComponent<AudioSource>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->clip(), original.clip());
    EXPECT_EQ(copy->volume, 0.25f);
    rig.Frames(5);
    EXPECT_TRUE(copy->isPlaying());  // playOnAwake started it when it became live
    EXPECT_NEAR(copy->time(), 4000.0f / 48000, 1e-6);
    EXPECT_NEAR(original.time(), 8000.0f / 48000, 1e-6);
    copy->Stop();
    EXPECT_TRUE(original.isPlaying());
    platform::Destroy(copyObj);
    rig.Frames(1);
    EXPECT_TRUE(original.isPlaying());
}

TEST(AudioMixer, ANewClipStopsTheSourceAndNoEngineMeansSilence) {
    Rig rig;
    auto& src = rig.Source();
    src.SetClip(Ramp(9600));
    src.Play();
    src.SetClip(Ramp(9600, "other"));
    EXPECT_FALSE(src.isPlaying());
    src.SetClip(nullptr);
    src.Play();
    EXPECT_FALSE(src.isPlaying());

    platform::Host bare;  // no audio engine
    LogCounter log;
    auto& lone = bare.scene().CreateObject("lone").AddComponent<AudioSource>();
    lone.SetClip(Ramp(9600));
    lone.Play();
    EXPECT_FALSE(lone.isPlaying());
    std::vector<float> out(1024, 1.f);
    lone.GetSpectrumData(out.data(), 1024, 0);
    EXPECT_EQ(out, std::vector<float>(1024, 0.f));
}

}  // namespace

namespace {
TEST(AudioMixer, ALoudMixBendsSoftlyBelowFullScaleAndQuietOnesAreUntouched) {
    Rig rig;
    // Three sources at 0.6 each sum to 1.8 before the knee.
    std::vector<float> loud(48000 * 2, 0.6f), quiet(48000 * 2, 0.25f);
    for (int k = 0; k < 3; ++k) {
        auto& src = rig.Source();
        src.SetClip(AudioClip::FromSamples("loud" + std::to_string(k), loud, 2, 48000));
        src.Play();
    }
    rig.Frames(2);
    float peak = 0;
    for (float v : rig.out) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.95f);
    EXPECT_LT(peak, 1.0f);
    Rig calm;
    auto& one = calm.Source();
    one.SetClip(AudioClip::FromSamples("quiet", quiet, 2, 48000));
    one.Play();
    calm.Frames(2);
    EXPECT_EQ(calm.out[100], 0.25f);
}
// The player's volumes are bus gains: they multiply a source's own volume (a fade) in what is
// heard, leave the other bus alone, and never reach the history the beat detector reads.
// Paused, the mixer is silent and no source moves on.
TEST(AudioMixer, BusGainsScaleWhatIsHeardAndPauseHoldsThePlace) {
    Rig rig;
    auto& music = rig.Source("music");
    music.bus = platform::AudioBus::Music;
    music.volume = 0.5f;  // a fade under way
    music.SetClip(Ramp(96000));
    music.Play();
    rig.engine.mixer().SetBusGain(platform::AudioBus::Music, 0.5f);
    rig.engine.mixer().SetBusGain(platform::AudioBus::Effects, 0.0f);
    rig.Frames(1);  // 800 frames
    float ring = 0;
    music.GetOutputData(&ring, 1, 0);
    EXPECT_FLOAT_EQ(ring, 0.5f * 800.0f / 1048576.0f);
    EXPECT_FLOAT_EQ(rig.out[799 * 2], 0.25f * 800.0f / 1048576.0f);

    rig.engine.mixer().SetPaused(true);
    rig.Frames(2);
    EXPECT_FLOAT_EQ(music.time(), 800.0f / 48000);
    for (size_t i = 800 * 2; i < rig.out.size(); ++i) ASSERT_EQ(rig.out[i], 0.0f);
    rig.engine.mixer().SetPaused(false);
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.out.back() * -1, 0.25f * 1600.0f / 1048576.0f);  // on from where it stopped
}

}  // namespace
