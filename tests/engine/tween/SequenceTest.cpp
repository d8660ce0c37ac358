/*
 * Plays sequences of tweens on a real runtime and checks positions, callback order and lifetime at
 * chosen moments. Each test builds a timeline first and then steps frames, because a sequence that
 * has begun to play takes no more items. Nested tweens are driven by their sequence, so they need
 * no updates of their own. Callbacks write to a shared log, whose order shows what the timeline
 * fired and when.
 */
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

using namespace engine;

namespace {

// An eighth of a second is exact in binary, so summed frames land exactly on times such as 0.5 or
// 1.75.
constexpr float STEP = 0.125f;

class SequenceTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the runtime must come before the object,
    // and the object before its transform.
    Runtime rt;
    GameObject* a = rt.GetWorld().CreateGameObject("a");
    Transform& ta = a->GetTransform();
    std::vector<std::string> log;

    // Rounds to the nearest whole number of frames: 0.75 s gives 6, while 0.3 s gives 2.4 and so
    // runs 2.
    void Run(float seconds) {
        int frames = static_cast<int>(seconds / STEP + 0.5f);
        for (int i = 0; i < frames; ++i)
            rt.Frame(STEP);
    }
    // The ease is set to linear because the default one is curved, and the tests expect positions
    // in proportion to time.
    TweenHandle MoveX(float x, float duration) {
        return Tweens::DOLocalMove(ta, {x, 0, 0}, duration).SetEase(Ease::Linear);
    }
    // The text is copied into the callback, but the log is reached through the fixture, which must
    // outlive the tween.
    Tween::Callback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

} // namespace

TEST_F(SequenceTest, AppendJoinIntervalsAndCallbacksPlayInTimelineOrder) {
    auto s = Tweens::Sequence();
    // Before the last call the moves cover 0 to 1 and 1.5 to 2.5, with the callbacks at 0.25 and
    // 1.5. Prepending shifts all of it by 0.5, so the moves run from 0.5 to 1.5 and 2 to 3, and
    // the callbacks fire at 0.75 and 2.
    s.Append(MoveX(10, 1.0f))
        .Join(Tweens::DOScale(ta, 2.0f, 1.0f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback(Note("after interval"))
        .Append(MoveX(20, 1.0f))
        .InsertCallback(0.25f, Note("quarter"))
        .PrependInterval(0.5f);
    s.OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);

    Run(0.5f); // the prepended wait
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 0.0f);
    EXPECT_TRUE(log.empty());
    Run(0.5f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(ta.LocalScale().x, 1.5f) << "the joined scale runs alongside the move";
    EXPECT_EQ(log, std::vector<std::string>{"quarter"});
    Run(0.75f); // 1.75: inside the interval
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 10.0f);
    EXPECT_EQ(log.size(), 1u);
    Run(0.25f); // 2.0: the callback after the interval
    EXPECT_EQ(log, (std::vector<std::string>{"quarter", "after interval"}));
    Run(0.5f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 15.0f) << "the second move starts from where the first ended";
    Run(0.5f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 20.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"quarter", "after interval", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, InsertPlacesATweenAtAGivenTime) {
    float v = 0.0f;
    auto s = Tweens::Sequence();
    s.Append(MoveX(4, 1.0f));
    // The inserted tween runs from 0.5 to 1.5, past the end of the move, and so sets the length.
    // At 0.75 s it is a quarter done while the move is at three quarters.
    s.Insert(0.5f,
             Tweens::To([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(SequenceTest, YoyoSequencePausesAtEachEndAndPlaysBackwards) {
    // The sliding obstacle: half a stop, slide, half a stop, forever back and forth.
    ta.SetLocalPosition({-2, 0, 0});
    auto s = Tweens::Sequence();
    s.AppendInterval(0.5f).Append(MoveX(2, 1.0f)).AppendInterval(0.5f);
    s.SetLoops(-1, LoopType::Yoyo);
    struct Probe {
        float at;
        float x;
    };
    // One loop takes 2 s, and the backward loop reads the timeline from its end: 2.5 s is 0.5 s
    // into that loop, so it shows the state at 1.5 s, where x is 2.
    const Probe probes[] = {
        {0.5f, -2.0f}, {1.0f, 0.0f}, {1.5f, 2.0f},  {2.0f, 2.0f},  // forward loop
        {2.5f, 2.0f},  {3.0f, 0.0f}, {3.5f, -2.0f}, {4.0f, -2.0f}, // backward loop
        {4.5f, -2.0f}, {5.0f, 0.0f}, {5.5f, 2.0f},                 // forward again
    };
    float now = 0.0f;
    for (const Probe& p : probes) {
        // Only the difference is run, so the probe times must ascend in multiples of the frame
        // step.
        Run(p.at - now);
        now = p.at;
        EXPECT_FLOAT_EQ(ta.LocalPosition().x, p.x) << "at " << p.at << " s";
    }
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopFiresItsCallbacksEveryLoop) {
    // The animated obstacle: fire "start", wait, fire "stop", wait, again from the beginning.
    auto s = Tweens::Sequence();
    s.AppendCallback(Note("start")).AppendInterval(0.5f).AppendCallback(Note("stop")).AppendInterval(0.5f);
    s.SetLoops(-1);
    Run(0.125f);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    Run(2.875f); // 3 s in all: three loops, and the fourth begins at 3.0
    std::vector<std::string> expected;
    for (int i = 0; i < 4; ++i) {
        expected.push_back("start");
        // The fourth "stop" would be due at 3.5 s, after the run has ended.
        if (i < 3)
            expected.push_back("stop");
    }
    EXPECT_EQ(log, expected);
}

TEST_F(SequenceTest, NestedSequencesAndRestartRewindTheChildren) {
    auto inner = Tweens::Sequence();
    inner.Append(MoveX(2, 0.5f)).AppendCallback(Note("inner end"));
    auto outer = Tweens::Sequence();
    outer.AppendCallback(Note("outer start")).Append(inner).Append(MoveX(6, 0.5f));
    outer.SetLoops(2);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    EXPECT_EQ(engine::TweenManager::Of(rt).ActiveCount(), 1u) << "nested tweens are driven by their sequence, not counted";
    Run(0.25f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 4.0f);
    Run(0.5f); // 1.25: second loop, rewound to the start and a quarter in
    // The move goes back to its first start value, 0. Had it read the position again, it would run
    // from 6 to 2 and be at 4 here.
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 1.0f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 6.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner end", "outer start", "inner end"}));
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, KillAndCompleteAWholeSequence) {
    auto s = Tweens::Sequence();
    s.Append(MoveX(4, 1.0f)).AppendCallback(Note("end callback")).Append(MoveX(8, 1.0f));
    // The sequence itself carries the target, so the call below counts one tween although two
    // moves are nested in it.
    s.SetTarget(a);
    Run(0.5f);
    EXPECT_EQ(Tweens::Complete(static_cast<const Object*>(a)), 1);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 8.0f) << "completing plays every nested tween to its end";
    EXPECT_TRUE(log.empty()) << "completing jumps over the timeline's callbacks";

    auto k = Tweens::Sequence();
    k.Append(MoveX(0, 1.0f)).OnKill(Note("killed"));
    Run(0.5f);
    k.Kill();
    // Read after the kill, so the comparison shows that the next second of frames writes nothing.
    float x = ta.LocalPosition().x;
    Run(1.0f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, x);
    EXPECT_EQ(log, std::vector<std::string>{"killed"});
}

TEST_F(SequenceTest, AStartedOrNestedTweenCannotBeAddedAgain) {
    LogCapture capture;
    auto started = MoveX(1, 1.0f);
    Run(0.125f);
    auto s = Tweens::Sequence();
    s.Append(started);
    EXPECT_EQ(s.GetSequence()->ItemCount(), 0u);
    auto child = MoveX(1, 1.0f);
    s.Append(child);
    auto other = Tweens::Sequence();
    other.Append(child);
    EXPECT_EQ(other.GetSequence()->ItemCount(), 0u);
    s.Append(s); // a sequence inside itself
    EXPECT_EQ(s.GetSequence()->ItemCount(), 1u);
    // One error each for the started tween, the child that already has a parent, and the sequence
    // added to itself. The late interval below is judged by the unchanged duration alone.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
    Run(0.125f);
    s.AppendInterval(1.0f); // too late: it is playing
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
}

TEST_F(SequenceTest, DelayedCallRunsOnceAfterItsDelay) {
    Tweens::DelayedCall(0.5f, Note("call"));
    // Three frames end just before the delay of 0.5 s, and the next two carry the clock past it to
    // 0.625 s.
    Run(0.375f);
    EXPECT_TRUE(log.empty());
    Run(0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"call"});
    Run(1.0f);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(engine::TweenManager::Of(rt).ActiveCount(), 0u);
}

TEST_F(SequenceTest, FloatShortcutHandsEveryValueToItsCallback) {
    std::vector<float> values;
    // The duration is no multiple of the frame step: the third frame reaches 0.375 s, so the last
    // value must be held at 1.5 and not run beyond it.
    Tweens::Float(5.0f, 1.5f, 0.3f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    Run(0.5f);
    // Has to stop the test on failure, since back() and front() are undefined on an empty vector.
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.back(), 1.5f);
    EXPECT_LT(values.front(), 5.0f);
}

TEST_F(SequenceTest, YoyoFiresCallbacksOnTheWayBackToo) {
    auto s = Tweens::Sequence();
    s.AppendCallback(Note("begin")).AppendInterval(0.5f).AppendCallback(Note("middle")).AppendInterval(0.5f);
    s.AppendCallback(Note("end"));
    s.SetLoops(2, LoopType::Yoyo);
    Run(2.0f);
    // "end" sits on the turning point at 1 s and fires once, not once for each direction.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "middle", "end", "middle", "begin"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ANestedTweenMayLoopAFiniteNumberOfTimes) {
    auto s = Tweens::Sequence();
    // Two passes of 0.5 s make the child fill 1 s of the timeline, so the second move begins there
    // and the total is 1.5 s.
    s.Append(MoveX(2, 0.5f).SetLoops(2, LoopType::Yoyo)).Append(MoveX(4, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 1.0f) << "half way back in the nested yoyo";
    Run(0.5f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 2.0f) << "the second move starts from the yoyo's end, 0";
    Run(0.25f);
    EXPECT_FLOAT_EQ(ta.LocalPosition().x, 4.0f);
}
