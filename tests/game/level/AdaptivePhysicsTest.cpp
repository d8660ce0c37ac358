/*
 * Checks how the physics step follows the measured frame rate. The first test calls the pure
 * mapping from rate to step; the others run the component in a runtime with a fixed frame length
 * and read the step back from the engine's clock. Slower frames give a longer step, up to 0.04
 * seconds.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/level/AdaptivePhysics.h"

using game::AdaptivePhysics;

// The values sit on and just below the limits at 30 and 50, so a band's lower limit must belong to
// that band.
TEST(AdaptivePhysics, EachFrameRateBandChoosesItsStep) {
    struct Case {
        float fps;
        float step;
    };
    const Case cases[] = {
        {5.0f, 0.04f},         {12.0f, 0.04f},        {29.9f, 0.04f}, // 0.05 clamped to the longest step
        {30.0f, 1.0f / 35.0f}, {40.0f, 1.0f / 35.0f}, {49.9f, 1.0f / 35.0f},
        {50.0f, 0.02f},        {60.0f, 0.02f},        {144.0f, 0.02f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AdaptivePhysics::StepForFrameRate(c.fps), c.step) << c.fps << " frames per second";
}

TEST(AdaptivePhysics, MeasuresEveryHalfSecondAndSetsTheEnginesPhysicsStep) {
    struct Case {
        float frameSeconds;
        float expectedFps;
        float step;
    };
    const Case cases[] = {
        {1.0f / 20.0f, 20.0f, 0.04f},
        {1.0f / 40.0f, 40.0f, 1.0f / 35.0f},
        {1.0f / 60.0f, 60.0f, 0.02f},
    };
    for (const Case& c : cases) {
        // The starting step of 0.0125 matches none of the expected results, so any change is
        // visible.
        engine::Runtime rt(engine::RuntimeOptions{.fixedDeltaTime = 0.0125f});
        auto* adaptive = rt.GetWorld().CreateGameObject("physics")->AddComponent<AdaptivePhysics>();
        rt.RunFrames(1, c.frameSeconds);
        EXPECT_FLOAT_EQ(adaptive->PhysicTimestep(), 0.0125f) << "starts from the engine's step";
        // Nothing changes before half a second of frames has been counted.
        rt.RunSeconds(0.4, c.frameSeconds);
        EXPECT_FLOAT_EQ(rt.GetTime().FixedDeltaTime(), 0.0125f) << c.expectedFps;
        // Together with the 0.4 seconds before, this passes the half-second mark; the extra frame
        // covers rounding.
        rt.RunSeconds(0.2 + c.frameSeconds, c.frameSeconds);
        EXPECT_NEAR(adaptive->LastFramerate(), c.expectedFps, 0.5f);
        EXPECT_FLOAT_EQ(rt.GetTime().FixedDeltaTime(), c.step) << c.expectedFps;
        EXPECT_FLOAT_EQ(adaptive->PhysicTimestep(), c.step);
    }
}

TEST(AdaptivePhysics, PausedGameTimeDoesNotStallTheMeasurement) {
    engine::Runtime rt(engine::RuntimeOptions{.fixedDeltaTime = 0.0125f});
    rt.GetWorld().CreateGameObject("physics")->AddComponent<AdaptivePhysics>();
    rt.GetTime().SetTimeScale(0.0f); // a full-screen ad is showing
    // With game time stopped, reaching 0.02 requires counting real frame time.
    rt.RunSeconds(1.2, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(rt.GetTime().FixedDeltaTime(), 0.02f);

    rt.GetTime().SetTimeScale(1.0f);
    // Long enough for a full measurement made of slow frames alone, after one that may still
    // include fast frames.
    rt.RunSeconds(1.2, 1.0f / 25.0f); // the phone really slows down
    EXPECT_FLOAT_EQ(rt.GetTime().FixedDeltaTime(), 0.04f);
}
