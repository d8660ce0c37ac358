/*
 * Checks how a frame's length becomes game time and whole physics steps. A component counts its
 * FixedUpdate calls and notes the delta time seen in each, while the tests feed chosen frame
 * lengths and change the step length or time scale between frames.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
struct StepCounter : Component {
    int steps = 0;
    std::vector<float> dts;
    void FixedUpdate() override {
        ++steps;
        dts.push_back(GetRuntime().GetTime().DeltaTime());
    }
};
} // namespace

TEST(Time, AccumulatorRunsWholeStepsAndCarriesTheRest) {
    Runtime rt;
    auto* c = rt.GetWorld().CreateGameObject("c")->AddComponent<StepCounter>();
    rt.Frame(0.05f); // 2 steps of 0.02, 0.01 left
    EXPECT_EQ(c->steps, 2);
    rt.Frame(0.01f); // 0.02 accumulated: one more
    EXPECT_EQ(c->steps, 3);
    for (float dt : c->dts)
        EXPECT_FLOAT_EQ(dt, 0.02f) << "DeltaTime inside a physics step is the step";
}

TEST(Time, StepLengthChangesAtRunTime) {
    Runtime rt;
    auto* c = rt.GetWorld().CreateGameObject("c")->AddComponent<StepCounter>();
    rt.GetTime().SetFixedDeltaTime(1.0f / 60.0f);
    rt.RunFrames(60, 1.0f / 60.0f);
    EXPECT_NEAR(c->steps, 60, 1);
    rt.GetTime().SetFixedDeltaTime(1.0f / 30.0f);
    int before = c->steps;
    rt.RunFrames(60, 1.0f / 60.0f);
    // 60 frames of 1/60 s make one second, which holds 30 steps of 1/30 s; rounding in the
    // accumulator may move one step across the boundary.
    EXPECT_NEAR(c->steps - before, 30, 1);
    EXPECT_FLOAT_EQ(c->dts.back(), 1.0f / 30.0f);
}

TEST(Time, TimeScaleZeroStopsGameTimeButNotRealTime) {
    Runtime rt;
    auto* c = rt.GetWorld().CreateGameObject("c")->AddComponent<StepCounter>();
    rt.GetTime().SetTimeScale(0.0f);
    rt.RunFrames(30, 0.1f);
    EXPECT_EQ(c->steps, 0);
    EXPECT_DOUBLE_EQ(rt.GetTime().GameTime(), 0.0);
    EXPECT_NEAR(rt.GetTime().UnscaledTime(), 3.0, 1e-4);
    EXPECT_EQ(rt.GetTime().FrameCount(), 30);
    EXPECT_FLOAT_EQ(rt.GetTime().UnscaledDeltaTime(), 0.1f);
    rt.GetTime().SetTimeScale(2.0f);
    rt.Frame(0.1f);
    EXPECT_FLOAT_EQ(rt.GetTime().DeltaTime(), 0.2f);
    // The frame gives 0.1 * 2 = 0.2 s of game time, or 10 steps of 0.02 s. The 3 s spent at scale
    // zero left nothing to catch up.
    EXPECT_EQ(c->steps, 10);
}

TEST(Time, LongFrameIsCappedForPhysics) {
    Runtime rt;
    auto* c = rt.GetWorld().CreateGameObject("c")->AddComponent<StepCounter>();
    rt.Frame(1.0f); // a hitch: at most a third of a second is simulated
    // A third of a second holds 16 whole steps of 0.02 s (0.32 s); without the cap there would be
    // about 50.
    EXPECT_EQ(c->steps, 16);
}
