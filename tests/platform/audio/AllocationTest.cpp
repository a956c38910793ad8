// The per-frame paths allocate nothing: the mixer (what the audio callback runs), a pull
// with a streamed song, and the beat detector's reads (two spectra, two sample reads).

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/platform/audio/AudioTestUtil.h"

// g++ sees the replaced operators pair malloc with free through `new`, and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

using namespace audiotest;

TEST(AudioAllocation, MixingPullingAndAnalysisAllocateNothing) {
    TempDir dir;
    ASSERT_TRUE(WriteSound(dir / "song.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                           Sine(220, 0.3, 44100, 44100 * 12, 2), 2, 44100));
    platform::Host host;
    auto& engine = host.AddService<platform::AudioEngine>();
    auto& music = host.scene().CreateObject("music").AddComponent<platform::AudioSource>();
    music.SetClip(platform::AudioClip::Load(dir / "song.ogg"));
    ASSERT_TRUE(music.clip() && music.clip()->streamed());
    music.Play();
    auto& fx = host.scene().CreateObject("fx").AddComponent<platform::AudioSource>();
    fx.SetClip(platform::AudioClip::FromSamples("fx", Sine(880, 0.3, 48000, 4800), 1, 48000));
    fx.loop = true;
    fx.pitch = 1.3f;
    fx.Play();
    std::vector<float> s0(1024), s1(1024), f0(1024), f1(1024), block(2048 * 2);
    auto analyse = [&] {
        music.GetSpectrumData(s0.data(), 1024, 0, platform::FFTWindow::BlackmanHarris);
        music.GetSpectrumData(s1.data(), 1024, 1, platform::FFTWindow::BlackmanHarris);
        music.GetOutputData(f0.data(), 1024, 0);
        music.GetOutputData(f1.data(), 1024, 1);
    };
    engine.Pull(800);
    analyse();  // first use makes the FFT plans

    counting = true;
    for (int i = 0; i < 60; ++i) {
        engine.mixer().SyncParams();
        engine.Pull(800);
        analyse();
        engine.mixer().Mix(block.data(), 2048);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_GT(*std::max_element(s0.begin(), s0.end()), 0.1f);
}

}  // namespace
