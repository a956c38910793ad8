// The music the beat detector reads is the music at game time's position: a windowed run,
// whose sound device takes samples whenever its own clock says, sees the same beats as its
// headless replay.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "bot/AutoplayBot.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "scene/GameScene.h"

namespace {

struct Beat {
    long long tick;
    std::string kind;
    bool operator==(const Beat&) const = default;
};
void PrintTo(const Beat& b, std::ostream* os) { *os << b.kind << "@" << b.tick; }

struct Played {
    std::vector<nlohmann::json> trace;
    std::vector<Beat> beats;
};

// A game of `ticks` ticks. `device`: device-mode audio whose device takes a jittered number of
// samples between ticks (none for a while, then a burst), as a real device's clock would.
// `bot`: the autoplay bot plays (else the title waits, untouched).
Played Play(long long ticks, bool device, bool bot) {
    setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);  // the song set the build made
    platform::HostConfig cfg;
    cfg.seed = 4;
    platform::Host host(cfg);
    host.trace().KeepInMemory(true);
    auto& input = host.AddService<platform::ScriptedInput>();
    scene::Setup setup;
    setup.autoplay = bot;
    setup.simulatedAudioDevice = device;
    scene::Install(host, setup);
    bot::AutoplayBot player;
    if (bot) player.Attach(input);
    host.scene().LoadScene(scene::kGameSceneIndex);
    auto* engine = host.GetService<platform::AudioEngine>();
    std::mt19937 deviceClock(99);
    std::vector<float> out(2 * 8192);
    for (long long t = 0; t < ticks; ++t) {
        host.RunTick();
        if (!device) continue;
        int frames = std::uniform_int_distribution<int>(0, 8)(deviceClock) == 0
                         ? 0
                         : std::uniform_int_distribution<int>(256, 2048)(deviceClock);
        if (t % 200 == 199) frames = 8192;  // a device that stalled, then took a lot at once
        engine->PlayDevice(out.data(), frames);
    }
    Played r;
    if (device) {
        EXPECT_GT(engine->queue()->played(), 0u);
    }
    r.trace = host.trace().events();
    for (const auto& e : r.trace)
        if (e["event"] == "beat")
            r.beats.push_back({e["frame"].get<long long>(), e["kind"].get<std::string>()});
    return r;
}

}  // namespace

TEST(AudioTiming, AWindowedRunSeesTheSameBeatsAsItsHeadlessReplay) {
    Played headless = Play(2400, false, true);
    Played windowed = Play(2400, true, true);
    ASSERT_GT(headless.beats.size(), 20u);
    EXPECT_EQ(windowed.beats, headless.beats);
    EXPECT_EQ(windowed.trace, headless.trace);
}
