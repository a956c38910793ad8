/*
 * Runs a host frame by frame and checks delayed invokes, sequences, the virtual clock and the
 * seeded random generator. The fixture loads one scene with one component, and that component logs
 * each message it gets together with the frame number. Tests schedule work on it, run a counted
 * number of frames, then compare the log or local counters, so no real time has to pass. The
 * fixture's frame counts rest on 60 ticks a second.
 */
#include <gtest/gtest.h>

#include "platform/core/Host.h"

using platform::Host;
using platform::Scene;
using platform::Sequence;

namespace {

class Timed : public platform::ComponentT<Timed> {
public:
    std::vector<std::pair<std::string, long long>> fired;
    void OnMessage(std::string_view name) override {
        fired.emplace_back(std::string(name), platform::Time::frameCount());
    }
};

struct Fixture {
    Host host;
    Timed* timed = nullptr;
    Fixture() {
        // LoadScene runs this builder before it returns: the tests use timed straight after
        // construction, with no frame in between.
        host.scene().Register(0, "S", [this](Scene& s) { timed = &s.CreateObject("t").AddComponent<Timed>(); });
        host.scene().LoadScene(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
};

}  // namespace

TEST(Scheduling, InvokeFiresOnceAfterItsDelayAndCancelStopsIt) {
    Fixture f;
    f.timed->Invoke("A", 1.0f);
    f.timed->Invoke("B", 0.5f);
    EXPECT_TRUE(f.timed->IsInvoking("A"));
    // 29 frames are 0.483 s, one frame short of B's delay.
    f.Frames(29);
    EXPECT_TRUE(f.timed->fired.empty());
    f.Frames(1);  // 30 frames = 0.5 s
    ASSERT_EQ(f.timed->fired.size(), 1u);
    EXPECT_EQ(f.timed->fired[0].first, "B");
    f.timed->CancelInvoke("A");
    EXPECT_FALSE(f.timed->IsInvoking("A"));
    // Brings the total to 90 frames, 1.5 s, well past A's due time of 1.0 s.
    f.Frames(60);
    EXPECT_EQ(f.timed->fired.size(), 1u);
}

TEST(Scheduling, InvokeFreezesWhileTheTimeScaleIsZero) {
    Fixture f;
    f.timed->Invoke("ShowContinue", 1.0f);
    f.Frames(30);
    f.host.time().timeScale = 0;
    f.Frames(600);  // ten seconds of pause
    EXPECT_TRUE(f.timed->fired.empty());
    f.host.time().timeScale = 1;
    f.Frames(29);
    EXPECT_TRUE(f.timed->fired.empty());
    // 30 + 29 frames of game time have passed, so these are the 60th and 61st; firing on either
    // one is accepted.
    f.Frames(2);
    EXPECT_EQ(f.timed->fired.size(), 1u);
}

TEST(Scheduling, RealTimeSequencesRunWhilePausedAndGameTimeOnesDoNot) {
    Fixture f;
    int real = 0, game = 0, leading = 0;
    f.timed->StartSequence(Sequence().Do([&] { ++leading; }).WaitRealtime(0.5f).Do([&] { ++real; }));
    f.timed->StartSequence(Sequence().Wait(0.5f).Do([&] { ++game; }));
    EXPECT_EQ(leading, 1);  // steps before the first wait run inside StartSequence
    f.host.time().timeScale = 0;
    // 40 frames are 0.67 s of real time but no game time, so only the WaitRealtime sequence gets
    // past its 0.5 s.
    f.Frames(40);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    f.host.time().timeScale = 1;
    f.Frames(40);
    EXPECT_EQ(game, 1);
}

TEST(Scheduling, SequencesAndInvokesDieWithTheirComponent) {
    Fixture f;
    int ticks = 0;
    f.timed->StartSequence(Sequence().Do([&] { ++ticks; }).WaitFrame().Loop());
    f.timed->Invoke("late", 0.1f);
    f.Frames(3);
    // One tick ran inside StartSequence and one in each of the three frames.
    EXPECT_EQ(ticks, 4);
    platform::Destroy(f.timed->gameObject());
    f.Frames(30);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(f.host.scheduler().runningSequences(), 0u);
    EXPECT_EQ(f.host.scheduler().pendingInvokes(), 0u);
}

TEST(Scheduling, VirtualClockAdvancesExactlyOneFramePerFrame) {
    Host host(platform::HostConfig{.tickRate = 50});
    for (int i = 0; i < 100; ++i) host.RunFrame();
    EXPECT_DOUBLE_EQ(host.time().realtime, 2.0);
    EXPECT_DOUBLE_EQ(host.time().time, 2.0);
    EXPECT_FLOAT_EQ(host.time().deltaTime, 0.02f);
}

TEST(Scheduling, SeededRandomRepeatsAndRespectsItsRanges) {
    platform::RandomGenerator a(42), b(42);
    bool sawMax = false;
    for (int i = 0; i < 20000; ++i) {
        float va = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(va, b.Range(-1.0f, 1.0f));
        EXPECT_GE(va, -1.0f);
        EXPECT_LE(va, 1.0f);
        int k = a.Range(0, 3);
        // The result is dropped on purpose: b must make the same draws in the same order as a, or
        // the next comparison would fail.
        b.Range(0, 3);
        EXPECT_GE(k, 0);
        EXPECT_LT(k, 3);
        // An integer range leaves out its upper end, so 2 is the largest value that can come up.
        sawMax = sawMax || k == 2;
        EXPECT_LE(a.insideUnitCircle().sqrMagnitude(), 1.0f);
        b.insideUnitCircle();
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(a.Range(5, 5), 5);  // empty range gives its lower end
}
