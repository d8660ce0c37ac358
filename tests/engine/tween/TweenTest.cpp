/*
 * Checks single tweens from creation to their end: values over time, loops, delays, pausing,
 * killing and completing. Most tests create tweens through shortcuts that find the current
 * runtime, then step frames and read the object back. Timing cases use a manager of their own,
 * updated by hand, with a plain float as the target. Others cover lifetime: what happens when a
 * target is destroyed, a callback throws, or a callback kills and creates tweens during the
 * update. A handle stays usable after its tween has ended, so tests can still ask it how that
 * happened.
 */
#include <thread>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"

using namespace engine;

namespace {

// Frames of 1/8 s: exact in binary, so positions along a linear tween compare exactly.
constexpr float STEP = 0.125f;

class TweenTest : public ::testing::Test {
protected:
    // The runtime has to be declared first, because the objects and transforms below are
    // initialised from it in this order.
    Runtime rt;
    GameObject* a = rt.GetWorld().CreateGameObject("a");
    GameObject* b = rt.GetWorld().CreateGameObject("b");
    Transform& ta = a->GetTransform();
    Transform& tb = b->GetTransform();

    // Rounds to whole frames, so times that are multiples of the step run exactly: 0.25 s is 2
    // frames.
    void Run(float seconds) {
        int frames = static_cast<int>(seconds / STEP + 0.5f);
        for (int i = 0; i < frames; ++i)
            rt.Frame(STEP);
    }
};

/// A float tween driven by a bare manager, for timing cases without objects.
struct FloatBox {
    float value = 0.0f;
    // The getter and setter point back to this box, so it must stay in place while the tween runs.
    // The tween does nothing until the caller adds it to a manager.
    std::shared_ptr<ValueTween<float>> Make(float end, float duration) {
        auto t = std::make_shared<ValueTween<float>>([this] { return value; },
                                                     [this](const float& v) { value = v; }, end, duration);
        t->SetEase(Ease::Linear);
        return t;
    }
};

} // namespace

TEST_F(TweenTest, MoveReachesItsEndAndEasesOnTheWay) {
    auto h = Tweens::DOMove(ta, {0, 0, 10}, 1.0f); // default ease: out-quad
    Run(0.5f);
    EXPECT_NEAR(ta.Position().z, 7.5f, 1e-4f) << "out-quad is at 0.75 of the way at half time";
    EXPECT_TRUE(h.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(ta.Position().z, 10.0f);
    EXPECT_FALSE(h.IsActive());
    // Ending naturally leaves the handle inactive but complete, which is how it differs from a
    // plain kill.
    EXPECT_TRUE(h.IsComplete());
    EXPECT_EQ(engine::TweenManager::Of(rt).ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopTypesEndWhereTheyShould) {
    struct Case {
        int loops;
        LoopType type;
        float atOneAndAHalf; // seconds into a 0 -> 10 linear tween of 1 s per loop
        float atEnd;
    };
    // At 1.5 s each tween is half way through its second loop. Restart is at 5 going up and yoyo
    // at 5 coming down, while incremental has added a full 10 and is at 15. A yoyo ends on 10
    // after an odd number of loops and on 0 after an even number.
    const Case cases[] = {
        {2, LoopType::Restart, 5.0f, 10.0f}, {2, LoopType::Yoyo, 5.0f, 0.0f},
        {3, LoopType::Yoyo, 5.0f, 10.0f},    {3, LoopType::Incremental, 15.0f, 30.0f},
        {4, LoopType::Yoyo, 5.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " loops, type " << static_cast<int>(c.type));
        // A fresh manager and box for each case keep one case's value and tweens out of the next.
        TweenManager m;
        FloatBox box;
        int steps = 0;
        auto h = m.Add(box.Make(10.0f, 1.0f));
        h.SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        // Twelve steps of 0.125 s make 1.5 s.
        for (int i = 0; i < 12; ++i)
            m.Update(STEP, STEP);
        EXPECT_FLOAT_EQ(box.value, c.atOneAndAHalf);
        // Runs 1.5 s longer than the loops need, so a tween that failed to stop would show up in
        // the value or the step count.
        for (int i = 0; i < 8 * c.loops; ++i)
            m.Update(STEP, STEP);
        EXPECT_FLOAT_EQ(box.value, c.atEnd);
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingAndCompletesAtTheCurrentLoopEnd) {
    TweenManager m;
    FloatBox box;
    auto h = m.Add(box.Make(10.0f, 1.0f));
    h.SetLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < 8 * 5 + 4; ++i) // 5.5 loops: in loop 5 (backwards)
        m.Update(STEP, STEP);
    EXPECT_FLOAT_EQ(box.value, 5.0f);
    EXPECT_TRUE(h.IsActive());
    // Loops count from zero, so after five finished ones the current loop is number 5, an odd and
    // therefore backward one.
    EXPECT_EQ(h.CompletedLoops(), 5);
    // An endless tween has no final loop, so completing it finishes the one it is in.
    h.Complete();
    EXPECT_FLOAT_EQ(box.value, 0.0f) << "a backward loop ends on the start value";
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, KillLeavesTheValueWhereItIsCompleteJumpsToTheEnd) {
    std::vector<std::string> log;
    auto h1 = Tweens::DOLocalMove(ta, {8, 0, 0}, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { log.push_back("complete1"); })
                  .OnKill([&] { log.push_back("kill1"); });
    auto h2 = Tweens::DOLocalMove(tb, {8, 0, 0}, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { log.push_back("complete2"); })
                  .OnKill([&] { log.push_back("kill2"); });
    Run(0.25f);
    h1.Kill();
    // Passing true completes first: the value jumps to 8 and the complete callback fires before
    // the kill callback. The plain kill above fires only its kill callback.
    h2.Kill(true);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(tb.LocalPosition().x, 8.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"kill1", "complete2", "kill2"}));
    // Runs past the time at which the first tween would have reached its end.
    Run(1.0f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 2.0f) << "a killed tween never writes again";
    EXPECT_FALSE(h1.IsActive());
    EXPECT_FALSE(h1.IsComplete());
    EXPECT_TRUE(h2.IsComplete());
    h1.Kill(); // killing twice, or through an empty handle, is harmless
    TweenHandle().Kill(true);
    // Still three entries, so a second kill doesn't fire the callback again.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, KillByTargetHitsOnlyThatTarget) {
    Tweens::DOMove(ta, {0, 0, 10}, 1.0f);
    Tweens::DOScale(ta, 2.0f, 1.0f);
    Tweens::DOMove(tb, {0, 0, 10}, 1.0f);
    float alpha = 1.0f;
    // This tween works through a getter and setter and knows no object, so its target has to be
    // set for a kill by target to find it.
    Tweens::To([&] { return alpha; }, [&](const float& v) { alpha = v; }, 0.0f, 1.0f).SetTarget(b);
    Run(0.5f);
    EXPECT_EQ(engine::TweenManager::Of(rt).ActiveCount(), 4u);
    EXPECT_TRUE(engine::TweenManager::Of(rt).IsTweening(&ta));
    EXPECT_EQ(Tweens::Kill(&ta), 2);
    EXPECT_FALSE(engine::TweenManager::Of(rt).IsTweening(&ta));
    // Only the alpha tween matches. The move of the same object is keyed by its transform, not by
    // the object, so it carries on and reaches 10 below.
    EXPECT_EQ(engine::TweenManager::Of(rt).Kill(b, true), 1) << "an object target is matched as an engine::Object";
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    float za = ta.Position().z;
    Run(1.0f);
    EXPECT_FLOAT_EQ(ta.Position().z, za);
    EXPECT_FLOAT_EQ(tb.Position().z, 10.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    int callbacks = 0;
    Tweens::DOMove(ta, {0, 0, 10}, 1.0f)
        .OnUpdate([&] { ++callbacks; })
        .OnComplete([&] { ++callbacks; })
        .OnKill([&] { ++callbacks; });
    auto seq = Tweens::Sequence();
    // The second item uses the object that will be destroyed, and its turn would come only at 0.5
    // s. The sequence must end before that, even though the item then playing moves a living
    // object.
    seq.Append(Tweens::DOMove(tb, {0, 0, 5}, 0.5f)).Append(Tweens::DOScale(ta, 3.0f, 0.5f));
    seq.OnComplete([&] { ++callbacks; });
    Run(0.25f);
    // Update callbacks have already run in the first two frames, so the test compares with this
    // count and not with zero.
    int before = callbacks;
    rt.GetWorld().Destroy(a);
    Run(2.0f); // the object is deleted at the end of the first of these frames
    EXPECT_EQ(callbacks, before) << "no callback of a tween on a destroyed object runs again";
    EXPECT_EQ(engine::TweenManager::Of(rt).ActiveCount(), 0u) << "the sequence that reaches the destroyed object ends too";
    EXPECT_LT(tb.Position().z, 5.0f) << "the sequence stopped as soon as its target was gone";
    EXPECT_EQ(Tweens::Kill(&ta, true), 0);
}

TEST_F(TweenTest, KillByTargetNeverCompletesOntoADestroyedObject) {
    int completes = 0;
    Tweens::DOMove(ta, {0, 0, 10}, 1.0f).OnComplete([&] { ++completes; });
    Run(0.25f);
    rt.GetWorld().Destroy(a); // destroyed now, deleted at the end of the next frame
    // No frame runs between the destroy and this call, so the tween is still listed and counts as
    // killed, but completing it is skipped.
    EXPECT_EQ(engine::TweenManager::Of(rt).KillAll(true), 1);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, RealTimeTweenRunsWhileTheGameIsFrozen) {
    auto game = Tweens::DOLocalMove(ta, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    auto real = Tweens::DOLocalMove(tb, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetRealTime();
    rt.GetTime().SetTimeScale(0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(tb.LocalPosition().x, 2.0f);
    rt.GetTime().SetTimeScale(0.5f);
    // At half speed these 0.5 s are 0.25 s of game time, a quarter of the way to 4. The real-time
    // tween has now had its full second.
    Run(0.5f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 1.0f) << "game time runs at half speed";
    EXPECT_FLOAT_EQ(tb.LocalPosition().x, 4.0f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    int starts = 0;
    Tweens::DOLocalMove(ta, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Run(0.25f);
    ta.SetLocalPosition({2, 0, 0}); // moved during the delay: the tween starts from here
    Run(0.25f);
    EXPECT_EQ(starts, 1);
    // The delay has just run out, so the tween has started but not moved: it holds 2, read from
    // the object at this moment.
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 2.0f);
    Run(0.5f);
    // Half way from 2 to 10. A start value read at creation would give 5 instead.
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 6.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 10.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, RelativeMoveAddsToTheStart) {
    ta.SetPosition({1, 2, 3});
    // The end is taken as an offset from the start, (1, 2, 3) + (0, 0, 5), so the other axes keep
    // their values.
    Tweens::DOMove(ta, {0, 0, 5}, 0.5f).SetRelative();
    Run(0.5f);
    EXPECT_EQ(ta.Position(), glm::vec3(1, 2, 8));
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    auto h = Tweens::DOLocalMove(ta, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    Run(1.0f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 1.0f);
    // Paused frames don't count towards the elapsed time, so the tween resumes at a quarter and
    // not at its end.
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.25f);
    h.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(h.Duration(), 1.0f);
}

TEST_F(TweenTest, JumpArcsAndLandsOnTheEnd) {
    ta.SetPosition({0, 0, 0});
    Tweens::DOJump(ta, {0, 0, 8}, 3.0f, 2, 1.0f).SetEase(Ease::Linear);
    float highest = 0.0f;
    // Sixteen frames of 1/16 s cover the whole second and land exactly on the peaks at 0.25 and
    // 0.75 s and on the landing at 0.5 s.
    for (int i = 0; i < 16; ++i) {
        rt.Frame(1.0f / 16.0f);
        highest = std::max(highest, ta.Position().y);
        if (i == 3) { // a quarter of the way: top of the first jump
            EXPECT_NEAR(ta.Position().y, 3.0f, 1e-4f);
        }
        if (i == 7) { // half way: landed between the jumps
            EXPECT_NEAR(ta.Position().y, 0.0f, 1e-4f);
        }
    }
    EXPECT_NEAR(highest, 3.0f, 1e-4f);
    EXPECT_EQ(ta.Position(), glm::vec3(0, 0, 8));
}

TEST_F(TweenTest, PunchesSwingAndEndOnTheStartValue) {
    ta.SetLocalScale(glm::vec3(1.0f));
    ta.SetLocalPosition({1, 1, 1});
    ta.SetLocalEulerAngles({0, 30, 0});
    glm::quat startRotation = ta.LocalRotation();
    // The three punches run at once on one transform without clashing, as each writes a different
    // part: scale, position or rotation.
    Tweens::DOPunchScale(ta, glm::vec3(0.25f), 0.5f, 0, 0.0f);
    Tweens::DOPunchPosition(ta, {0, 2, 0}, 1.0f, 10, 1.0f);
    Tweens::DOPunchRotation(ta, {0, 0, 20}, 1.0f);
    // The y limits start outside the reach of the swing, so the first sample replaces both.
    float maxScale = 0.0f, minY = 10.0f, maxY = -10.0f;
    for (int i = 0; i < 60; ++i) {
        rt.Frame(1.0f / 60.0f);
        maxScale = std::max(maxScale, ta.LocalScale().x);
        minY = std::min(minY, ta.LocalPosition().y);
        maxY = std::max(maxY, ta.LocalPosition().y);
    }
    EXPECT_NEAR(maxScale, 1.25f, 0.02f);
    EXPECT_GT(maxY, 2.5f) << "swings towards the punch";
    EXPECT_LT(minY, 0.5f) << "with elasticity 1 it swings past the start";
    // Compared exactly: a punch must write back the start value itself, or repeated punches would
    // slowly shift the object.
    EXPECT_EQ(ta.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(ta.LocalPosition(), glm::vec3(1, 1, 1));
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(glm::abs(glm::dot(ta.LocalRotation(), startRotation)), 1.0f, 1e-5f);
    EXPECT_EQ(engine::TweenManager::Of(rt).ActiveCount(), 0u);
}

TEST_F(TweenTest, RotateModes) {
    ta.SetLocalEulerAngles({0, 0, 0});
    Tweens::DOLocalRotate(ta, {0, 90, 0}, 0.5f);
    Run(0.5f);
    EXPECT_NEAR(ta.LocalEulerAngles().y, 90.0f, 1e-3f);
    // The obstacle spin: +180 degrees per loop about the vertical axis, adding up.
    tb.SetLocalEulerAngles({0, 0, 0});
    Tweens::DOLocalRotate(tb, {0, 180, 0}, 0.5f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetRelative()
        .SetLoops(-1, LoopType::Incremental);
    Run(1.25f); // 2.5 loops: 450 degrees, i.e. 90
    // The direction is checked instead of the angles, because one rotation can be written as
    // several sets of Euler angles. Unturned, the vector points along z; after a quarter turn it
    // points along x.
    glm::vec3 forward = tb.Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
}

TEST_F(TweenTest, ColourFadeAndFillThroughGetterAndSetter) {
    Color tint = Color::White();
    float fill = 0.0f;
    // The object serves as the target to kill by, while the colour itself is read and written
    // through the two functions.
    Tweens::DOColor(
        a, [&] { return tint; }, [&](const Color& c) { tint = c; }, Color(0, 0, 0, 1), 0.5f);
    Tweens::DOFillAmount(
        a, [&] { return fill; }, [&](const float& v) { fill = v; }, 2.0f, 0.5f)
        .SetEase(Ease::OutBack);
    Run(0.5f);
    EXPECT_EQ(tint, Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(fill, 1.0f) << "fill is kept in [0, 1], also through an overshooting ease";
    Tweens::DOFade(
        a, [&] { return tint; }, [&](const Color& c) { tint = c; }, 0.0f, 0.5f)
        .SetEase(Ease::Linear);
    // Half of the fade's 0.5 s, so alpha is half way from 1 to 0.
    Run(0.25f);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
    EXPECT_FLOAT_EQ(tint.r, 0.0f) << "a fade leaves the colour channels alone";
    // Only the fade is left to kill, since the colour and fill tweens ended at 0.5 s.
    EXPECT_EQ(Tweens::Kill(a), 1);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensDuringTheUpdate) {
    TweenHandle victim = Tweens::DOLocalMove(tb, {5, 0, 0}, 2.0f);
    // Filled in by the callback below, so it has to be declared before the tween that captures it.
    TweenHandle spawned;
    int spawnedUpdates = 0;
    Tweens::DOLocalMove(ta, {1, 0, 0}, 0.25f).OnComplete([&] {
        victim.Kill();
        // Must come before the new tween is made, or it would be killed along with the rest.
        Tweens::KillAll(); // also kills this very tween's siblings mid-walk
        spawned = Tweens::DOLocalMove(ta, {0, 0, 0}, 0.5f).OnUpdate([&] { ++spawnedUpdates; });
    });
    Run(0.25f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(spawned.IsActive());
    EXPECT_EQ(spawnedUpdates, 0) << "a tween made during the walk first runs in the next frame";
    EXPECT_EQ(engine::TweenManager::Of(rt).ActiveCount(), 1u);
    Run(0.5f);
    // The new tween lasts 0.5 s, which is four frames with one update each, the final frame
    // included.
    EXPECT_EQ(spawnedUpdates, 4);
    EXPECT_FALSE(spawned.IsActive());
}

TEST_F(TweenTest, ATweenMayKillOrCompleteItselfFromItsOwnCallback) {
    TweenHandle self;
    int updates = 0;
    // The callback captures the handle by reference. It is empty while the chain is being built
    // and is assigned before any frame runs.
    self = Tweens::DOLocalMove(ta, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (++updates == 2)
            self.Complete();
    });
    Run(0.5f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 4.0f);
    EXPECT_FALSE(self.IsActive());
    // Completing from inside the second update doesn't call the update callback a third time. The
    // tween lands on 4 after 0.25 s of its 1 s.
    EXPECT_EQ(updates, 2);
}

TEST_F(TweenTest, WithoutARuntimeTheShortcutsLogAndReturnEmptyHandles) {
    // The current runtime belongs to the thread that made it: a thread of its own has none.
    std::thread([this] {
        // A failed assertion here leaves only the lambda, so the thread still ends and can be
        // joined.
        ASSERT_EQ(Runtime::Current(), nullptr);
        LogCapture capture;
        // The chained call runs on an empty handle, so setters must accept one and do nothing.
        auto h = Tweens::DOMove(ta, {1, 1, 1}, 1.0f).SetLoops(-1);
        EXPECT_FALSE(h.Valid());
        EXPECT_FALSE(h.IsActive());
        EXPECT_GE(capture.Count(LogLevel::Error), 1u);
    }).join();
    // Read after the join, so the other thread can no longer be touching the object.
    EXPECT_EQ(ta.LocalPosition(), glm::vec3(0.0f)) << "nothing moved the object";
}

TEST_F(TweenTest, ANestedRuntimeIsCurrentWhileItLivesAndHandsBackToTheOuterOne) {
    Runtime* outer = Runtime::Current();
    ASSERT_NE(outer, nullptr);
    {
        // Making a second runtime on the same thread takes over as the current one. Its
        // destruction at the end of the block must restore the fixture's runtime, which the
        // shortcuts rely on.
        auto inner = std::make_unique<Runtime>();
        EXPECT_EQ(Runtime::Current(), inner.get());
    }
    EXPECT_EQ(Runtime::Current(), outer);
}

TEST_F(TweenTest, CompletingBeforeTheDelayEndsStillReadsTheStartAndLands) {
    int completes = 0;
    ta.SetLocalPosition({1, 0, 0});
    auto h = Tweens::DOLocalMove(ta, {3, 0, 0}, 1.0f).SetDelay(5.0f).SetRelative().OnComplete([&] {
        ++completes;
    });
    Run(0.25f);
    h.Complete();
    // The tween was still waiting out its delay, so completing it has to read the start first: 1
    // plus the relative 3 gives 4.
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 4.0f);
    EXPECT_EQ(completes, 1);
    h.Complete();
    // A second completion finds the tween ended and doesn't call the callback again.
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, IdsAndTargetsPauseResumeAndKillGroups) {
    Tweens::DOLocalMove(ta, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetId("slide");
    Tweens::DOLocalMove(tb, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetId("slide");
    auto& m = engine::TweenManager::Of(rt);
    Run(0.25f);
    EXPECT_EQ(m.Pause(&ta), 1);
    Run(0.25f);
    // The paused tween stays at its value from 0.25 s while the other goes on to 0.5 s.
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(tb.LocalPosition().x, 2.0f);
    EXPECT_EQ(m.Play(&ta), 1);
    Run(0.25f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 2.0f);
    // The id matches across targets, so one call completes both, although the pause has left them
    // at different points.
    EXPECT_EQ(m.KillById("slide", true), 2);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(tb.LocalPosition().x, 4.0f);
    EXPECT_EQ(m.KillById("slide"), 0);
}

TEST_F(TweenTest, ATransformTweenKeyedByAComponentStillEndsWithItsObject) {
    auto* owner = b->AddComponent<engine::Component>();
    int updates = 0;
    // Setting a target replaces only the key used for killing. The tween still watches the
    // transform it moves, so it must end with that object and not with the component's.
    Tweens::DOMove(ta, {0, 0, 10}, 1.0f).SetTarget(owner).OnUpdate([&] { ++updates; });
    Run(0.25f);
    rt.GetWorld().Destroy(a); // the moved object goes; the kill key's object stays
    // Taken after the destroy call, so even the frame at whose end the object is deleted may not
    // add an update.
    int before = updates;
    Run(0.5f);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(engine::TweenManager::Of(rt).ActiveCount(), 0u);
}

TEST_F(TweenTest, ThrowingCallbacksAndSettersAreLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    int completes = 0;
    Tweens::DOLocalMove(ta, {2, 0, 0}, 0.25f)
        .OnUpdate([] { throw std::runtime_error("hud missing"); })
        .OnComplete([&] { ++completes; });
    float v = 0.0f;
    auto bad =
        Tweens::To([&] { return v; }, [](const float&) { throw std::runtime_error("bar gone"); }, 1.0f, 1.0f);
    // Created after the two failing tweens, to show that their exceptions don't keep the rest of
    // the frame from running.
    auto good = Tweens::DOLocalMove(tb, {2, 0, 0}, 0.5f);
    Run(0.5f);
    EXPECT_EQ(completes, 1) << "a throwing OnUpdate does not stop the tween";
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 2.0f);
    EXPECT_FALSE(bad.IsActive()) << "a throwing setter ends its tween";
    EXPECT_FLOAT_EQ(tb.LocalPosition().x, 2.0f);
    EXPECT_TRUE(capture.Contains("hud missing"));
    EXPECT_TRUE(capture.Contains("bar gone"));
    // Two frames of the throwing update callback make two entries, and the setter that throws once
    // before its tween ends makes the third.
    EXPECT_GE(capture.Count(LogLevel::Exception), 3u);
}
