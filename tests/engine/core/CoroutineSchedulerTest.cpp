/*
 * Tests how coroutines started on a component are resumed, stopped and cleaned up. The coroutines
 * at the top write to a log, to vectors or to bool flags through pointers, and the tests advance a
 * Runtime frame by frame and compare what was written. StartCoroutine runs a sequence at once up
 * to its first wait, so entries can appear before a frame has run. After that, progress depends on
 * frame time, physics steps, conditions and the state of the owning component.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Coroutine.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

using Log_ = std::vector<std::string>;

struct Host : Component {};

/// Sets a flag when the coroutine frame that holds it is destroyed.
struct FrameGuard {
    bool* destroyed;
    std::function<void()> onDestroy;
    // Runs however the frame ends: by a normal finish, an exception or a stop from outside. A copy
    // would run it too, so the guard is built in place inside the coroutine. The callback must not
    // throw, because destructors are noexcept by default and an escaping exception would terminate
    // the program.
    ~FrameGuard() {
        *destroyed = true;
        if (onDestroy)
            onDestroy();
    }
};

// The text is taken by value, so the coroutine frame keeps its own copy. With a reference, the
// temporary string made from a literal at the call would be gone by the time the wait ends.
Coroutine WaitThenNote(Log_* log, std::string what, double seconds, bool realTime) {
    if (realTime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    log->push_back(what);
}

// Records before each wait and once more after the loop, so a count of 3 gives 4 entries.
Coroutine EveryFrame(std::vector<long long>* frames, Time* time, int count) {
    for (int i = 0; i < count; ++i) {
        frames->push_back(time->FrameCount());
        co_await NextFrame();
    }
    frames->push_back(time->FrameCount());
}

// Waits before it records, so nothing is written until a physics step has run, and a count of 3
// gives 3 entries.
Coroutine AfterPhysicsSteps(std::vector<long long>* steps, std::vector<bool>* inStep, Time* time, int count) {
    for (int i = 0; i < count; ++i) {
        co_await WaitForFixedUpdate();
        steps->push_back(time->FixedStepCount());
        inStep->push_back(time->InFixedStep());
    }
}

Coroutine UntilFlag(Log_* log, const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log->push_back("flag seen");
}

Coroutine Child(Log_* log, Time* time) {
    log->push_back("child start at " + std::to_string(time->FrameCount()));
    co_await WaitForSeconds(0.25);
    log->push_back("child end");
}

Coroutine Thrower(Log_* log) {
    log->push_back("thrower runs");
    co_await NextFrame();
    throw std::runtime_error("the crate is empty");
}

Coroutine Parent(Log_* log, Time* time) {
    log->push_back("parent start");
    co_await Child(log, time);
    log->push_back("parent after child");
    try {
        co_await Thrower(log);
    } catch (const std::exception& ex) {
        log->push_back(std::string("parent caught: ") + ex.what());
    }
    co_await NextFrame();
    log->push_back("parent end");
}

// Has no end of its own: the frame goes away only when something outside destroys it, which the
// guard then reports.
Coroutine Guarded(Log_* log, bool* destroyed) {
    FrameGuard guard{destroyed, {}};
    while (true) {
        co_await NextFrame();
        log->push_back("tick");
    }
}

// self is not touched after the Destroy call. The frame has to survive until its next wait,
// because it is still executing when its owner is destroyed.
Coroutine SelfDestroying(Log_* log, GameObject* self) {
    log->push_back("before");
    co_await NextFrame();
    self->GetWorld().Destroy(self);
    log->push_back("after destroy, same step");
    co_await NextFrame();
    log->push_back("never");
}

// The co_return is never reached, but it is what makes this function a coroutine. Without it the
// throw would happen in the call itself, before StartCoroutine got anything to run.
Coroutine ThrowsAtOnce() {
    throw std::logic_error("bad gate index");
    co_return;
}

class CoroutineTest : public ::testing::Test {
protected:
    // Declared before the runtime: frames still alive at teardown write to them as they go.
    Log_ log;
    bool d1 = false, d2 = false, d3 = false;
    Runtime rt;
    GameObject* go = rt.GetWorld().CreateGameObject("host");
    Host* host = go->AddComponent<Host>();

    void Frames(int n) { rt.RunFrames(n); }
};

} // namespace

TEST_F(CoroutineTest, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
    host->StartCoroutine(WaitThenNote(&log, "game", 0.5, false));
    host->StartCoroutine(WaitThenNote(&log, "real", 0.5, true));
    rt.GetTime().SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(log, std::vector<std::string>{"real"});
    rt.GetTime().SetTimeScale(1.0f);
    // At a sixtieth of a second per frame, 29 frames make 0.483 s and the next two bring it to
    // 0.517 s, so the checks sit one frame either side of the half second.
    Frames(29);
    EXPECT_EQ(log.size(), 1u) << "half a second of game time has not passed yet";
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
    EXPECT_EQ(rt.Coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, NextFrameResumesOncePerFrame) {
    std::vector<long long> frames;
    rt.Frame(1.0f / 60.0f);
    host->StartCoroutine(EveryFrame(&frames, &rt.GetTime(), 3)); // started between frames 1 and 2
    // The start itself records frame 1, then frames 2, 3 and 4 each resume the sequence once. The
    // last two of these five frames add nothing, since it has ended.
    Frames(5);
    EXPECT_EQ(frames, (std::vector<long long>{1, 2, 3, 4}));
}

TEST_F(CoroutineTest, WaitForFixedUpdateResumesAfterEachPhysicsStep) {
    std::vector<long long> steps;
    std::vector<bool> inStep;
    rt.GetTime().SetFixedDeltaTime(0.02f);
    host->StartCoroutine(AfterPhysicsSteps(&steps, &inStep, &rt.GetTime(), 3));
    // Unused time carries over: 0.05 s gives two steps of 0.02 and leaves 0.01, the next 0.005
    // raises that to 0.015, and the last 0.02 makes 0.035, enough for the third step.
    rt.Frame(0.05f); // two steps in this frame
    EXPECT_EQ(steps, (std::vector<long long>{1, 2}));
    rt.Frame(0.005f); // no step: nothing resumes
    EXPECT_EQ(steps.size(), 2u);
    rt.Frame(0.02f);
    EXPECT_EQ(steps, (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(inStep, (std::vector<bool>{true, true, true}));
    rt.GetTime().SetTimeScale(0.0f);
    host->StartCoroutine(AfterPhysicsSteps(&steps, &inStep, &rt.GetTime(), 1));
    Frames(30);
    EXPECT_EQ(steps.size(), 3u) << "no physics step runs while the game is frozen";
}

TEST_F(CoroutineTest, WaitUntilResumesInTheFirstPhaseItHolds) {
    bool flag = false;
    host->StartCoroutine(UntilFlag(&log, &flag));
    Frames(10);
    EXPECT_TRUE(log.empty());
    flag = true;
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(log, std::vector<std::string>{"flag seen"});
}

TEST_F(CoroutineTest, AwaitedSequencesRunToTheirEndAndPassTheirErrorsUp) {
    LogCapture capture;
    host->StartCoroutine(Parent(&log, &rt.GetTime()));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start at 0"}))
        << "an awaited sequence starts at once";
    // The child's 0.25 s is 15 frames, so it must still wait after 14 and be over after 16. The
    // size check after that is a lower bound, because the thrower's error may already have been
    // caught by then.
    Frames(14);
    EXPECT_EQ(log.size(), 2u) << "the parent waits for the child's quarter second";
    Frames(2);
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[2], "child end");
    EXPECT_EQ(log[3], "parent after child");
    EXPECT_EQ(log[4], "thrower runs");
    // One resume lets the thrower throw and the parent catch, the next passes the parent's own
    // wait, and the third is slack.
    Frames(3);
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_EQ(log[5], "parent caught: the crate is empty");
    EXPECT_EQ(capture.Count(LogLevel::Exception), 0u) << "a caught error is not reported";
    EXPECT_EQ(rt.Coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, DestroyingTheOwnerEndsItsSequencesAndFreesTheirFrames) {
    bool& destroyed = d1;
    CoroutineHandle h = host->StartCoroutine(Guarded(&log, &destroyed));
    Frames(3);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_TRUE(h.Running());
    rt.GetWorld().Destroy(go);
    EXPECT_TRUE(destroyed) << "the frame goes at once, while its owner's memory still exists";
    EXPECT_FALSE(h.Running());
    Frames(3);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(rt.Coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, AnOwnerThatDestroysItselfFinishesTheCurrentStepOnly) {
    host->StartCoroutine(SelfDestroying(&log, go));
    // The first frame resumes the sequence and destroys its owner; the other four show that the
    // second wait never returns.
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after destroy, same step"}));
    EXPECT_EQ(rt.Coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, StopOneOrAll) {
    CoroutineHandle h1 = host->StartCoroutine(Guarded(&log, &d1));
    CoroutineHandle h2 = host->StartCoroutine(Guarded(&log, &d2));
    auto* other = rt.GetWorld().CreateGameObject("other")->AddComponent<Host>();
    CoroutineHandle h3 = other->StartCoroutine(Guarded(&log, &d3));
    Frames(1);
    EXPECT_EQ(log.size(), 3u);
    host->StopCoroutine(h1);
    EXPECT_TRUE(d1);
    EXPECT_FALSE(h1.Running());
    host->StopCoroutine(h1); // stopping twice is harmless
    // Two sequences are left, so 3 entries become 5. Once host has stopped all of its own, only h3
    // ticks and makes it 6.
    Frames(1);
    EXPECT_EQ(log.size(), 5u);
    host->StopAllCoroutines();
    EXPECT_TRUE(d2);
    EXPECT_FALSE(d3) << "another component's sequences are untouched";
    Frames(1);
    EXPECT_EQ(log.size(), 6u);
    EXPECT_TRUE(h3.Running());
}

TEST_F(CoroutineTest, DeactivatingTheObjectStopsItsSequencesForGood) {
    CoroutineHandle h = host->StartCoroutine(Guarded(&log, &d1));
    Frames(1);
    // Off and on again in the same frame (a pool despawn and respawn) still ends the sequence.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(h.Running());
    EXPECT_TRUE(d1);
    Frames(3);
    EXPECT_EQ(log.size(), 1u);
    host->SetEnabled(false);
    EXPECT_FALSE(host->StartCoroutine(Guarded(&log, &d2)).Running()) << "a disabled component starts nothing";
    EXPECT_EQ(rt.Coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, AnErrorInASequenceIsLoggedAndTheRestGoesOn) {
    LogCapture capture;
    host->StartCoroutine(Guarded(&log, &d1));
    host->StartCoroutine(Thrower(&log));
    // Fails inside StartCoroutine, before a first wait, so the returned handle is already
    // finished. The thrower fails one frame later, which makes two logged exceptions.
    CoroutineHandle h = host->StartCoroutine(ThrowsAtOnce());
    EXPECT_FALSE(h.Running());
    Frames(3);
    EXPECT_EQ(capture.Count(LogLevel::Exception), 2u);
    EXPECT_TRUE(capture.Contains("the crate is empty"));
    EXPECT_TRUE(capture.Contains("bad gate index"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 3) << "the other sequence keeps running";
    EXPECT_EQ(rt.Coroutines().Count(), 1u);
}

TEST_F(CoroutineTest, AThrowingConditionEndsItsSequenceWithALoggedError) {
    LogCapture capture;
    bool& destroyed = d1;
    struct Local {
        static Coroutine Run(bool* destroyed) {
            FrameGuard guard{destroyed, {}};
            co_await WaitUntil([]() -> bool { throw std::runtime_error("lost the level record"); });
        }
    };
    CoroutineHandle h = host->StartCoroutine(Local::Run(&destroyed));
    Frames(2);
    EXPECT_FALSE(h.Running());
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(capture.Contains("lost the level record"));
}

TEST_F(CoroutineTest, AFrameWhoseLocalsStopOrStartSequencesOnTheWayOutIsSafe) {
    CoroutineHandle victim = host->StartCoroutine(Guarded(&log, &d2));
    struct Local {
        static Coroutine Run(bool* destroyed, Host* host, CoroutineHandle victim, bool* d3, Log_* log) {
            // The callback holds copies of what it needs and runs while this frame is being
            // removed. It calls back into the scheduler to stop one sequence and start another, so
            // the removal must tolerate changes to the set of sequences while it is under way.
            FrameGuard guard{destroyed, [=] {
                                 host->StopCoroutine(victim);
                                 host->StartCoroutine(Guarded(log, d3));
                             }};
            co_await NextFrame();
        }
    };
    CoroutineHandle h = host->StartCoroutine(Local::Run(&d1, host, victim, &d3, &log));
    host->StopCoroutine(h);
    EXPECT_TRUE(d1);
    EXPECT_TRUE(d2) << "the stop asked for by the dying frame is carried out";
    EXPECT_FALSE(victim.Running());
    // The victim was stopped before a frame ran and never ticked, so both entries come from the
    // new sequence.
    Frames(2);
    EXPECT_EQ(log.size(), 2u) << "the sequence started by the dying frame runs";
    EXPECT_EQ(rt.Coroutines().Count(), 1u);
}
