/*
 * Checks the easing curves as plain functions from time to progress, with no tween or runtime
 * involved. One test holds every listed curve to its ends, and another compares chosen points with
 * values worked out by hand. The last two sample curves in small steps, to show that some leave
 * the range from 0 to 1 and that others never turn back.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// The list is kept by hand, so a new curve gets the end checks only once it is added here.
const std::vector<Ease> ALL_EASES = {
    Ease::Linear,      Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,
    Ease::InOutCubic,  Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,   Ease::InSine,   Ease::OutSine,
    Ease::InOutSine,   Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,    Ease::InCirc,   Ease::OutCirc,
    Ease::InOutCirc,   Ease::InBack,    Ease::OutBack,    Ease::InOutBack,    Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
};

} // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : ALL_EASES) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_FLOAT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(e, 1.0f), 1.0f);
        // Out of range time is clamped to the ends.
        EXPECT_FLOAT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(e, 1.5f), 1.0f);
        // Just inside the ends the curve is close to them (no jump at the boundary; the circular
        // curves are steepest there).
        EXPECT_NEAR(EaseValue(e, 1e-4f), 0.0f, 0.02f);
        // The tolerance can't be much tighter: a circular ease-in at 0.9999 is 1 - sqrt(1 -
        // 0.9999²), about 0.986, which is already 0.014 short of the end.
        EXPECT_NEAR(EaseValue(e, 1.0f - 1e-4f), 1.0f, 0.02f);
    }
}

TEST(Ease, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The in-out curves are probed in both halves because each half has its own formula: 2 * 0.25²
    // = 0.125 for the first, 1 - 2 * 0.25² = 0.875 for the second.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.785398f)},
        {Ease::OutSine, 0.5f, std::sin(0.785398f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, BackAndElasticOvershoot) {
    // Starting at 0 is harmless, since each limit below lies beyond it and only a sampled value
    // can pass it.
    float maxOutBack = 0.0f, minInBack = 0.0f, maxOutElastic = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        float t = i / 100.0f;
        maxOutBack = std::max(maxOutBack, EaseValue(Ease::OutBack, t));
        minInBack = std::min(minInBack, EaseValue(Ease::InBack, t));
        maxOutElastic = std::max(maxOutElastic, EaseValue(Ease::OutElastic, t));
    }
    EXPECT_GT(maxOutBack, 1.05f);
    EXPECT_LT(minInBack, -0.05f);
    EXPECT_GT(maxOutElastic, 1.05f);
}

TEST(Ease, MonotonicCurvesNeverGoBack) {
    // Back, elastic and bounce curves must stay out of this list, as they reverse on the way by
    // design.
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine}) {
        SCOPED_TRACE(EaseName(e));
        float prev = 0.0f;
        for (int i = 1; i <= 200; ++i) {
            float v = EaseValue(e, i / 200.0f);
            // The small slack absorbs float rounding between neighbouring samples on flat
            // stretches.
            EXPECT_GE(v, prev - 1e-6f);
            prev = v;
        }
    }
}
