/*
 * Checks the order in which a Host runs component hooks across scene loads, frames, reloads,
 * mid-frame creation and deferred destruction. Recorder components append hook names to one shared
 * HookLog, and each test builds a scene, advances it with LoadScene and RunFrame, then compares
 * what Take drains from the log. Because the log outlives a single test, every test clears it
 * before creating its Host. An expected list therefore covers just the hooks run since the
 * previous Take, so adding, moving or dropping a Take call changes what the next comparison sees.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Host.h"
#include "tests/platform/core/Recorder.h"

using platform::GameObject;
using platform::Host;
using platform::HostConfig;
using platform::Scene;
using testing_support::HookLog;
using testing_support::Recorder;

namespace {

// Fixed steps vary in number from frame to frame, so they stay out of the log unless a test asks
// for them; otherwise the exact lists would depend on timing.
void AddRecorder(Scene& s, const std::string& id, bool logFixed = false) {
    auto& r = s.CreateObject(id).AddComponent<Recorder>();
    r.id = id;
    r.logFixed = logFixed;
}

// Swapping with an empty vector returns the entries and clears the shared log in one step.
std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(HookLog());
    return out;
}

}  // namespace

TEST(FrameOrder, CreationThenStartThenUpdatesBeforeLateUpdates) {
    HookLog().clear();
    Host host;
    host.scene().Register(0, "S", [](Scene& s) {
        AddRecorder(s, "A");
        AddRecorder(s, "B");
    });
    host.scene().sceneReloaded.Subscribe([](int) { HookLog().push_back("reloaded"); });
    host.scene().LoadScene(0);
    // No "reloaded" here although the subscriber is already in place: the first load of a scene
    // does not raise the notification.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake A", "OnEnable A", "Awake B", "OnEnable B"}));

    host.RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Start A", "Start B", "Update A", "Update B", "LateUpdate A",
                                                "LateUpdate B"}));

    // A reload: old objects go (disable, destroy), the new ones are created, then the
    // notification, then Start in the next frame.
    host.scene().LoadScene(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnDisable A", "OnDestroy A", "OnDisable B", "OnDestroy B", "Awake A",
                                                "OnEnable A", "Awake B", "OnEnable B", "reloaded"}));
    host.RunFrame();
    EXPECT_EQ(Take().front(), "Start A");
}

TEST(FrameOrder, FixedStepsFollowTheAccumulator) {
    HookLog().clear();
    Host host(HostConfig{.tickRate = 60, .fixedDeltaTime = 0.02f});
    host.scene().Register(0, "S", [](Scene& s) { AddRecorder(s, "A", true); });
    host.scene().LoadScene(0);
    std::vector<int> perFrame;
    for (int f = 0; f < 60; ++f) {
        host.RunFrame();
        auto log = Take();
        perFrame.push_back(static_cast<int>(std::count(log.begin(), log.end(), "FixedUpdate A")));
        if (perFrame.back() > 0) {
            // Fixed steps come after Start and before Update.
            auto fixed = std::find(log.begin(), log.end(), "FixedUpdate A");
            auto update = std::find(log.begin(), log.end(), "Update A");
            EXPECT_LT(fixed - log.begin(), update - log.begin());
        }
    }
    int total = 0;
    for (int n : perFrame) total += n;
    EXPECT_EQ(total, 50);  // one second of 0.02 s steps
    // 1/60 s per frame against 0.02 s steps: never two steps in one frame, and a frame without one
    // every fifth frame or so.
    EXPECT_EQ(*std::max_element(perFrame.begin(), perFrame.end()), 1);
    // After frame 1 the accumulator holds about 0.0167 s, less than one step. Frame 2 brings it to
    // about 0.0333 s, which pays for one step and leaves about 0.0133 s to carry over.
    EXPECT_EQ(perFrame[0], 0);
    EXPECT_EQ(perFrame[1], 1);

    // Paused: no fixed steps at all.
    host.time().timeScale = 0;
    host.RunFrame();
    auto log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "FixedUpdate A"), 0);
}

namespace {
// Spawns a recorder during its first Update.
class Spawner : public platform::ComponentT<Spawner> {
public:
    platform::Ref<GameObject> prefab;
    bool done = false;
    void Update() override {
        // Without this guard every later frame would spawn another copy, and the second frame's
        // expected list would gain a new spawn, Awake and OnEnable.
        if (done) return;
        done = true;
        HookLog().push_back("spawn");
        platform::Instantiate(*prefab);
    }
};
}  // namespace

TEST(FrameOrder, ObjectCreatedMidFrameStartsOnItsFirstFrame) {
    HookLog().clear();
    Host host;
    host.scene().Register(0, "S", [](Scene& s) {
        // The template carries a Recorder too, yet loading must log nothing for it: the first list
        // below also covers LoadScene and opens with "spawn".
        GameObject& tpl = s.CreateTemplate("late");
        auto& r = tpl.AddComponent<Recorder>();
        r.id = "late";
        r.logFixed = false;
        s.CreateObject("spawner").AddComponent<Spawner>().prefab = &tpl;
    });
    host.scene().LoadScene(0);
    host.RunFrame();
    // Awake and OnEnable at once; no Update or LateUpdate in the frame that made it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"spawn", "Awake late", "OnEnable late"}));
    host.RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Start late", "Update late", "LateUpdate late"}));
}

namespace {
class SelfDestroyer : public platform::ComponentT<SelfDestroyer> {
public:
    platform::Ref<GameObject> victim;
    bool seenInLateUpdate = false;
    void Update() override {
        // The Ref tests false once its object is gone, so later frames skip the call.
        if (victim) platform::Destroy(*victim);
    }
    // Overwritten on every frame, so the test reads it after exactly one RunFrame, while it still
    // describes the frame that requested the destruction.
    void LateUpdate() override { seenInLateUpdate = platform::FindObject("victim") != nullptr; }
};
}  // namespace

TEST(FrameOrder, DestroyWaitsForTheEndOfTheFrame) {
    HookLog().clear();
    Host host;
    SelfDestroyer* killer = nullptr;
    platform::Ref<Recorder> victimComponent;
    host.scene().Register(0, "S", [&](Scene& s) {
        GameObject& v = s.CreateObject("victim");
        auto& r = v.AddComponent<Recorder>();
        r.id = "V";
        r.logFixed = false;
        victimComponent = &r;
        // Parented to the victim, so it has to go with it although Destroy is never called on it
        // directly.
        GameObject& child = s.CreateObject("child", &v.transform());
        auto& rc = child.AddComponent<Recorder>();
        rc.id = "C";
        rc.logFixed = false;
        killer = &s.CreateObject("killer").AddComponent<SelfDestroyer>();
        killer->victim = &v;
    });
    host.scene().LoadScene(0);
    // Drops the hooks logged during loading.
    Take();
    host.RunFrame();
    EXPECT_TRUE(killer->seenInLateUpdate);
    EXPECT_FALSE(victimComponent);
    EXPECT_TRUE(victimComponent.expired());
    EXPECT_EQ(platform::FindObject("victim"), nullptr);
    // The frame's ordinary hooks come first in this log, so only the last four entries are
    // compared.
    auto log = Take();
    // Disable for the whole subtree, then destroy.
    std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"OnDisable V", "OnDisable C", "OnDestroy V", "OnDestroy C"}));
}
