/*
 * Drives tweens through a real host one frame at a time and compares the animated values with
 * numbers worked out by hand. Most tests follow one path: start a tween on a target object, run a
 * known number of frames, then read back the value, the handle, the callback count or the
 * tweener's active count. Setters and callbacks write into locals of the test body, so whatever
 * they refer to has to outlive the tween. A few tests build their own host instead of the
 * fixture's, to cover a missing tweener, a handle that outlives its host, and the installation by
 * the game scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "scene/GameScene.h"
#include "tests/platform/tween/TweenFixture.h"

namespace platform {
namespace {

using TweenTest = TweenFixture;

// A property that is not a transform: counts how often it is set.
struct Knob {
    float value = 0;
    int sets = 0;
    // Both lambdas hold this Knob by pointer, so it must stay alive and in place while the tween
    // can still run. The target does not receive the value: it decides which Kill and IsTweening
    // calls find the tween, and its destruction ends it.
    TweenHandle Animate(Object& target, float end, float duration) {
        return Tween::Float(
            target, [this] { return value; },
            [this](float v) {
                value = v;
                ++sets;
            },
            end, duration);
    }
};

TEST_F(TweenTest, EveryKindEndsExactlyOnItsEndValue) {
    // Ends that floats cannot hold exactly, and eases that overshoot on the way.
    const Vec3 move{0.1f, -1.0f / 3.0f, 7.7f};
    const Color colour{0.3f, 0.6f, 0.9f, 0.1f};
    GameObject& other = host.scene().CreateObject("other");
    tf().SetLocalPosition({5, 5, 0});
    Vec2 anchored{3, 4};
    Color c = Color::white();
    int count = 0;
    float volume = 1;

    // The durations differ on purpose, from 0.2 to 0.7 s, so the tweens end in different frames
    // and one ending must not disturb the rest.
    Tween::LocalMove(tf(), move, 0.5f).SetEase(Ease::OutElastic);
    Tween::Move(other.transform(), {-0.7f, 0.3f, 0}, 0.3f).SetEase(Ease::InOutBack);
    Tween::Scale(other.transform(), {0.1f, 0.2f, 0.3f}, 0.7f).SetEase(Ease::OutBounce);
    Tween::LocalRotate(tf(), 33.3f, 0.4f).SetEase(Ease::InOutCubic);
    Tween::Color(
        obj, [&] { return c; }, [&](Color v) { c = v; }, colour, 0.6f)
        .SetEase(Ease::Linear);
    Tween::AnchoredMove(
        obj, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, {-0.1f, 0.7f}, 0.2f);
    Tween::Int(
        obj, [&] { return count; }, [&](int v) { count = v; }, 1234, 0.5f);
    Tween::Fade(
        other, [&] { return volume; }, [&](float v) { volume = v; }, 0.3f, 0.5f)
        .SetEase(Ease::InExpo);

    // After 16 frames the 0.2 s anchored move is already over while the others are still under
    // way.
    Seconds(0.25f);
    EXPECT_NE(tf().localPosition(), move);
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 1234);
    // This makes 48 frames, 0.75 s in all, just beyond the longest duration of 0.7 s. The exact
    // comparisons below hold only if the last step writes the end value itself and not a result of
    // the ease.
    Seconds(0.5f);
    EXPECT_EQ(tf().localPosition(), move);
    EXPECT_EQ(other.transform().position(), Vec3(-0.7f, 0.3f, 0));
    EXPECT_EQ(other.transform().localScale(), Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(tf().localRotation(), 33.3f);
    EXPECT_EQ(c, colour);
    EXPECT_EQ(anchored, Vec2(-0.1f, 0.7f));
    EXPECT_EQ(count, 1234);
    EXPECT_EQ(volume, 0.3f);
    EXPECT_EQ(tweener.activeCount(), 0);
}

TEST_F(TweenTest, ValuesFollowTheEaseOverTheDuration) {
    Knob k;
    k.Animate(obj, 8, 1.0f).SetEase(Ease::InCubic);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(k.value, 1.0f);  // 8 * 0.5^3
    Knob linear;
    linear.Animate(obj, 8, 1.0f).SetEase(Ease::Linear);
    // A quarter of the way at constant speed: 8 * 0.25 = 2. The first tween is still running
    // beside it on the same target, so the two must not affect each other.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(linear.value, 2.0f);
}

TEST_F(TweenTest, CompletionRunsOnceAfterTheFinalValue) {
    std::vector<Vec3> seen;
    // The callback reads the scale from the transform, so it records whether the final value was
    // written before completion ran.
    TweenHandle h =
        Tween::Scale(tf(), {2, 3, 1}, 0.25f).OnComplete([&] { seen.push_back(tf().localScale()); });
    EXPECT_TRUE(h.IsActive());
    Seconds(0.25f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Vec3(2, 3, 1));
    // Running on well past the end shows that the callback does not fire a second time.
    Seconds(1.0f);
    h.Kill(true);  // an ended tween cannot complete again
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(h.IsActive());
    h.SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL(); });  // settings on a dead handle do nothing
    Frames(2);
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsTheCallback) {
    Knob k;
    int done = 0;
    k.Animate(obj, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Seconds(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(obj));
    // Kill returns how many tweens it ended. At half of a linear run from 0 to 10 the value is 5,
    // and it has to stay there for the second that follows.
    EXPECT_EQ(Tweens::Kill(obj), 1);
    EXPECT_FALSE(Tweens::IsTweening(obj));
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(k.value, 5.0f);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, KillWithCompletingJumpsToTheEndAndCallsBack) {
    GameObject& other = host.scene().CreateObject("other");
    Knob a, delayed, untouched;
    int done = 0;
    a.Animate(obj, 10, 1.0f).OnComplete([&] { ++done; });
    delayed.value = 4;
    // Relative, so the end is 4 + 2 = 6. The delay of 5 s is far from over when the kill comes.
    delayed.Animate(obj, 2, 1.0f).SetDelay(5).SetRelative().OnComplete([&] { ++done; });
    untouched.Animate(other, 10, 1.0f);
    Seconds(0.25f);
    EXPECT_EQ(Tweens::Kill(obj, true), 2);
    EXPECT_EQ(a.value, 10.0f);
    EXPECT_EQ(delayed.value, 6.0f);  // a tween still in its delay reads its start on the spot
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(Tweens::IsTweening(other));
    // Tweens completed by the first kill are gone, so a second one finds nothing and done stays at
    // 2.
    EXPECT_EQ(Tweens::Kill(obj, true), 0);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, KillingAnEndlessTweenWithCompletionEndsItsCurrentLoop) {
    int done = 0;
    Tween::LocalMove(tf(), {4, 0, 0}, 1.0f).SetLoops(kInfiniteLoops, LoopType::Yoyo).OnComplete([&] {
        ++done;
    });
    Seconds(1.5f);  // in the second, backward loop
    Tweens::Kill(tf(), true);
    // The loop under way runs from 4 back to 0, so completing it lands on the start position and
    // not on the end value that was passed in.
    EXPECT_EQ(tf().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        float end;
    };
    // Where each case ends: Restart finishes its last loop at 10; Yoyo finishes at the start after
    // an even number of loops and at 10 after an odd one; Incremental adds 10 a loop, 3 * 10 = 30.
    for (Case c : {Case{LoopType::Restart, 3, 10}, Case{LoopType::Yoyo, 2, 0}, Case{LoopType::Yoyo, 3, 10},
                   Case{LoopType::Incremental, 3, 30}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Knob k;
        int done = 0;
        k.Animate(obj, 10, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++done; });
        Seconds(0.75f);  // half way through the second loop
        // One and a half loops in: Restart is half way up again and Yoyo half way down, both at 5,
        // while Incremental has 10 from the first loop plus 5.
        EXPECT_FLOAT_EQ(k.value, c.type == LoopType::Incremental ? 15.0f : 5.0f);
        // Stops one frame short of the end. With 3 loops the whole run is 1.5 s or 96 frames: 48
        // have passed, this runs 47, and the single frame after it must be the one that completes.
        Seconds(0.5f * c.loops - 0.75f - 1.0f / kFps);
        EXPECT_EQ(done, 0);
        Frames(1);
        EXPECT_EQ(done, 1);
        EXPECT_FLOAT_EQ(k.value, c.end);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndLongStepsLandInsideALoop) {
    // INT_MAX is a finite count, but the time run here covers only about a million loops, so it
    // must behave like an endless one.
    for (int loops : {kInfiniteLoops, INT_MAX}) {
        Knob k;
        bool done = false;
        TweenHandle h =
            k.Animate(obj, 1, 0.01f).SetEase(Ease::Linear).SetLoops(loops).OnComplete([&] { done = true; });
        // A loop of 0.01 s is shorter than a frame of 1/64 s, so each frame crosses at least one
        // loop boundary.
        Seconds(3.0f);
        // A step of a million loops is counted, not walked.
        tweener.Update(10000.005f, 10000.005f);
        EXPECT_TRUE(h.IsActive());
        EXPECT_FALSE(done);
        EXPECT_GE(k.value, 0.0f);
        // Strictly below 1: after a restart the value belongs to the loop under way and must not
        // show the end of the one before.
        EXPECT_LT(k.value, 1.0f);
        // This tween would not end in the time run here, and its lambdas refer to k and done,
        // which go out of scope with this pass.
        h.Kill();
    }
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
    GameObject& doomed = host.scene().CreateObject("doomed");
    Knob k;
    bool done = false;
    TweenHandle h = k.Animate(doomed, 10, 1.0f).OnComplete([&] { done = true; });
    TweenHandle move = Tween::Move(doomed.transform(), {5, 5, 0}, 1.0f);
    Seconds(0.25f);
    Destroy(doomed);
    Frames(1);  // destroyed at the end of this frame
    // Counted only after the destroying frame, because the setter may still have run earlier in
    // that frame.
    int sets = k.sets;
    Seconds(2.0f);
    EXPECT_EQ(k.sets, sets);
    EXPECT_FALSE(done);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(tweener.activeCount(), 0);
    h.Kill(true);  // safe, and still silent
    EXPECT_FALSE(done);
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
    Knob game, real, realDelayed;
    game.Animate(obj, 1, 1.0f).SetEase(Ease::Linear);
    real.Animate(obj, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // The delay has to count real time too: it ends at 0.5 s, and by 0.75 s the tween is half way
    // through its 0.5 s duration.
    realDelayed.Animate(obj, 1, 0.5f).SetEase(Ease::Linear).SetUpdate(true).SetDelay(0.5f);
    Seconds(0.25f);
    Time::SetTimeScale(0);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(game.value, 0.25f);
    EXPECT_FLOAT_EQ(real.value, 0.75f);
    EXPECT_FLOAT_EQ(realDelayed.value, 0.5f);
    // Half speed: 0.5 s of real time adds 0.25 s of game time, taking the game tween from 0.25 to
    // 0.5, while the real-time one passes its full second.
    Time::SetTimeScale(0.5f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(game.value, 0.5f);
    EXPECT_EQ(real.value, 1.0f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
    Knob k;
    k.Animate(obj, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Seconds(0.25f);
    EXPECT_EQ(k.sets, 0);
    EXPECT_TRUE(Tweens::IsTweening(obj));
    k.value = 6;  // moved by someone else during the delay
    Seconds(0.5f);
    // The delay ended at 0.5 s with the value at 6, and half of the duration has passed since: 6 +
    // (10 - 6) / 2 = 8. A start read at creation would give 5.
    EXPECT_FLOAT_EQ(k.value, 8.0f);
}

TEST_F(TweenTest, RelativeFromAndSnapping) {
    tf().SetLocalPosition({1, 2, 0});
    Tween::LocalMove(tf(), {10, 0, 0}, 0.5f).SetRelative();
    Knob from;
    from.value = 3;
    // From puts the value at 9 and lets it run back to the 3 it held before the call; the end of 0
    // passed to Animate plays no part.
    from.Animate(obj, 0, 0.5f).From(9.0f);
    EXPECT_EQ(from.value, 9.0f);  // set at once
    Vec2 anchored{0, 0};
    bool allWhole = true;
    Tween::AnchoredMove(
        obj, [&] { return anchored; },
        [&](Vec2 v) {
            anchored = v;
            // Checks each value as it is set, so a fraction part way would be noticed even though
            // the last value is whole.
            allWhole = allWhole && v.x == std::round(v.x) && v.y == std::round(v.y);
        },
        {-100.4f, 37}, 0.5f)
        .SetSnapping(true);
    Seconds(0.5f);
    EXPECT_EQ(tf().localPosition(), Vec3(11, 2, 0));
    EXPECT_EQ(from.value, 3.0f);
    EXPECT_TRUE(allWhole);
    EXPECT_EQ(anchored, Vec2(-100, 37));  // the last value snaps too
}

TEST_F(TweenTest, SingleAxisMovesLeaveTheOtherAxesFree) {
    tf().SetLocalPosition({0, 10.5f, 2});
    Tween::LocalMoveY(tf(), -250, 0.5f).SetSnapping(true);
    GameObject& effect = host.scene().CreateObject("effect");
    effect.transform().SetPosition({7, 1, 0});
    Tween::MoveY(effect.transform(), 60, 0.5f).SetRelative().SetEase(Ease::OutCubic);
    for (int i = 0; i < 32; ++i) {
        // A tween that wrote the whole position would put x back to its own idea of it each frame;
        // x reaches 32 below only if the tween writes y alone.
        tf().SetLocalPosition(tf().localPosition() + Vec3{1, 0, 0});  // someone else moves x
        Frames(1);
        EXPECT_EQ(tf().localPosition().y, std::round(tf().localPosition().y));
    }
    EXPECT_EQ(tf().localPosition(), Vec3(32, -250, 2));
    EXPECT_EQ(effect.transform().position(), Vec3(7, 61, 0));
}

TEST_F(TweenTest, RotationTakesTheShortWayAndEndsOnTheGivenAngle) {
    tf().SetLocalRotation(350);
    float lowest = 1e9f, highest = -1e9f;
    // From 350 the nearest way to 10 is 20 degrees forward through 0, which the transform reports
    // as -10 to 10.
    Tween::LocalRotate(tf(), 10, 0.5f).SetEase(Ease::Linear);
    for (int i = 0; i < 32; ++i) {
        Frames(1);
        lowest = std::min(lowest, tf().localRotation());
        highest = std::max(highest, tf().localRotation());
    }
    EXPECT_EQ(tf().localRotation(), 10.0f);
    EXPECT_GE(lowest, -10.0f);  // through 0, never back through 180
    EXPECT_LE(highest, 10.0f);

    tf().SetLocalRotation(0);
    // Beyond360 takes the angle literally, as two full turns; the short way from 0 to 720 would be
    // no turn at all. Half way the rotation reads 360 and is not wrapped to 0.
    Tween::LocalRotate(tf(), 720, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(tf().localRotation(), 360.0f);
}

TEST_F(TweenTest, HandlesStayWeakWhenSlotsAreReused) {
    Knob a, b;
    TweenHandle old = a.Animate(obj, 1, 0.1f);
    old.Kill();
    TweenHandle fresh = b.Animate(obj, 1, 0.5f);  // takes the freed slot
    old.Kill();
    // If these settings reached the new tween in the same slot, the delay of 100 s would keep b
    // from arriving at 1 below.
    old.SetDelay(100).SetLoops(kInfiniteLoops);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    Seconds(0.5f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST(TweenHandle, ReadsInactiveOnceItsTweenerIsGone) {
    TweenHandle h;
    {
        Host host;
        host.AddService<Tweener>();
        GameObject& o = host.scene().CreateObject("o");
        // The handle is declared outside the block, so it outlives the host and the tweener that
        // the block destroys.
        h = Tween::LocalMove(o.transform(), {1, 1, 0}, 1.0f);
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    // Both calls must still be harmless with no tweener behind the handle.
    h.SetEase(Ease::Linear).Kill(true);
}

TEST_F(TweenTest, CallbacksMayStartQueryAndKillTweens) {
    // A chain: each completion starts the next move, as fades and slides do.
    Tween::LocalMove(tf(), {1, 0, 0}, 0.25f).OnComplete([&] {
        EXPECT_FALSE(Tweens::IsTweening(tf()));  // the finished tween no longer counts
        Tween::LocalMove(tf(), {1, 1, 0}, 0.25f).OnComplete([&] {
            Tween::LocalMove(tf(), {0, 1, 0}, 0.25f);
        });
        EXPECT_TRUE(Tweens::IsTweening(tf()));
    });
    // A setter that kills everything, its own tween included, part way.
    Knob k;
    GameObject& other = host.scene().CreateObject("other");
    Tween::Float(
        other, [&] { return k.value; },
        [&](float v) {
            k.value = v;
            // Linear over 64 frames, the first value above 0.5 is 33/64. The kill then completes
            // the tween, and as k.value is written only here, the end value of 1 comes through
            // this setter and calls Kill once more from within; that must neither loop nor fail.
            if (v > 0.5f) Tweens::Kill(other, true);
        },
        1, 1.0f)
        .SetEase(Ease::Linear);
    // Enough for the three chained moves of 0.25 s each, with time to spare.
    Seconds(1.0f);
    EXPECT_EQ(tf().localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(k.value, 1.0f);
    EXPECT_EQ(tweener.activeCount(), 0);

    // Kill with completion whose callback starts a tween on the same target: the new one stays.
    Knob next;
    Tween::LocalMove(tf(), {5, 5, 0}, 1.0f).OnComplete([&] { next.Animate(tf(), 2, 0.25f); });
    // Counts only the move that was there when the kill began. The tween started by its callback
    // is neither counted nor completed, and needs its own 0.25 s to reach 2.
    EXPECT_EQ(Tweens::Kill(tf(), true), 1);
    EXPECT_TRUE(Tweens::IsTweening(tf()));
    Seconds(0.25f);
    EXPECT_EQ(next.value, 2.0f);
}

// Completions that start many tweens while a kill or an update walks the list: the list must
// not move under the walk (the sanitizer build checks this), and every new tween must run.
TEST_F(TweenTest, ManyTweensStartedFromCompletionsAllRun) {
    GameObject& other = host.scene().CreateObject("other");
    std::vector<float> values(400, 0.0f);
    auto spawn = [&](int from) {
        for (int i = from; i < from + 100; ++i) {
            // The vector keeps its size of 400 from here on, so pointers to its elements stay
            // valid for the tweens.
            float* v = &values[static_cast<size_t>(i)];
            Tween::Float(
                other, [v] { return *v; }, [v](float x) { *v = x; }, 1, 0.25f)
                .SetDelay(0.01f);
        }
    };
    // Each k owns its own hundred values, k * 100 up to k * 100 + 99. The first pair is still
    // running when the kill comes; the second pair has no duration and ends in the update.
    for (int k = 0; k < 2; ++k) Tween::Scale(tf(), 2, 1.0f).OnComplete([&, k] { spawn(k * 100); });
    for (int k = 2; k < 4; ++k) Tween::Scale(tf(), 2, 0.0f).OnComplete([&, k] { spawn(k * 100); });
    Frames(1);  // the two zero-length ones complete in the update
    EXPECT_EQ(Tweens::Kill(tf(), true), 2);
    // 200 were started during the update and 200 during the kill. They target other, so killing
    // the tweens of tf() leaves them alone.
    EXPECT_EQ(tweener.activeCount(), 400);
    Seconds(0.5f);
    EXPECT_EQ(std::count(values.begin(), values.end(), 1.0f), 400);
    EXPECT_FALSE(Tweens::IsTweening(other));
}

TEST_F(TweenTest, KillByIdAndKillAll) {
    Knob a, b, c;
    a.Animate(obj, 1, 1.0f).SetId("fade");
    b.Animate(obj, 1, 1.0f).SetId("fade");
    c.Animate(obj, 1, 1.0f);
    EXPECT_EQ(Tweens::KillById("fade", true), 2);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(Tweens::KillById(""), 0);
    // Only c is left, since the kill by id took a and b.
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(tweener.activeCount(), 0);
}

// Tweens advance after Update and before LateUpdate, by the frame's own time.
TEST_F(TweenTest, ATweenStartedInUpdateHasAdvancedByLateUpdate) {
    struct Probe : ComponentT<Probe> {
        // seenInLate starts at -1, a value the tween cannot produce, so a LateUpdate that did not
        // run is told apart from a tween that has not moved.
        float value = 0, seenInLate = -1;
        void Update() override {
            if (Time::frameCount() == 3)
                Tween::Float(
                    *this, [this] { return value; }, [this](float v) { value = v; }, 64, 1.0f)
                    .SetEase(Ease::Linear);
        }
        void LateUpdate() override {
            if (Time::frameCount() == 3) seenInLate = value;
        }
    };
    Probe& p = obj.AddComponent<Probe>();
    Frames(5);
    // 64 units over 64 frames is 1 a frame, so exactly one step was taken between Update and
    // LateUpdate of the frame that started the tween.
    EXPECT_FLOAT_EQ(p.seenInLate, 1.0f);
}

TEST(TweenWithoutTweener, LogsAnErrorAndReturnsAnInactiveHandle) {
    Host host;
    GameObject& o = host.scene().CreateObject("o");
    std::vector<std::string> errors;
    Log::SetCapture([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    TweenHandle h = Tween::LocalMove(o.transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // The capture refers to the local vector, so it has to be removed before that goes out of
    // scope.
    Log::SetCapture(nullptr);
    EXPECT_FALSE(h.IsActive());
    // One error for the whole chain: SetEase on the inactive handle adds none of its own.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Tweener"), std::string::npos);
    EXPECT_FALSE(Tweens::IsTweening(o.transform()));
}

TEST_F(TweenTest, AGenericTweenWithoutASetterIsRefusedWithAnError) {
    std::vector<std::string> errors;
    Log::SetCapture([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    float v = 0;
    TweenHandle h = Tween::Fade(
        obj, [&] { return v; }, std::function<void(float)>{}, 1, 1.0f);
    TweenHandle t = Tween::Text(obj, nullptr, "12", 1.0f);
    Log::SetCapture(nullptr);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(t.IsActive());
    // One error for each refused tween: an empty std::function and a plain nullptr count as
    // missing alike.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(tweener.activeCount(), 0);
}

TEST(TweenInstall, TheGameSceneInstallsATweener) {
    Host host;
    scene::Install(host, scene::Setup{});
    EXPECT_NE(host.GetService<Tweener>(), nullptr);
}

}  // namespace
}  // namespace platform
