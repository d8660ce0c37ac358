/*
 * Turns normalised time into normalised progress with one closed formula per curve. EaseValue
 * clamps the time, pins both ends and then switches on the curve; the bounce curves share one
 * helper, which they mirror or halve as needed. Nothing is stored between calls, so a result
 * depends on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float BACK_OVERSHOOT = 1.70158f;
// InOutBack halves its output, which would halve the overshoot too. The larger factor makes up for
// it: InBack dips to about -0.1 with 1.70158, and InOutBack also reaches about -0.1 with 2.595.
constexpr float BACK_IN_OUT = BACK_OVERSHOOT * 1.525f;

// Four parabolas joined where they reach 1, at t = 1/d, 2/d and 2.5/d. As n equals d * d, the
// first arc gives exactly 1 at 1/d. Changing one constant alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        // Moves t to be relative to the arc's lowest point, where the value is 0.75. For t = 0.5
        // the offset is about -0.045, giving 0.0156 + 0.75 = 0.766.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    // The last arc ends at 1: for t = 1 the offset is 0.125 / d, which adds 0.015625 to 0.984375.
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float EaseValue(Ease ease, float t) {
    // Beyond 1 the circular curves would take the square root of a negative number, so the clamp
    // must come before the switch.
    t = std::clamp(t, 0.0f, 1.0f);
    // The exponential and elastic formulas do not land exactly on the ends; pin them so that a
    // finished tween always writes its end value.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        // The InOut curves play the In curve at double speed and half height, then its mirror
        // image. Here t = 0.25 gives 0.125 and t = 0.75 gives 0.875; both halves meet at 0.5.
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
    case Ease::InSine:
        return 1.0f - std::cos(t * PI * 0.5f);
    case Ease::OutSine:
        return std::sin(t * PI * 0.5f);
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1.0f) * 0.5f;
    case Ease::InExpo:
        // Close to t = 0 this is still about 2^-10, or 0.001, which is the small step hidden by
        // pinning the ends.
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) * 0.5f;
    case Ease::InBack:
        // The square term outweighs the cubic one until t is about 0.63, so progress is negative
        // up to there.
        return (BACK_OVERSHOOT + 1.0f) * t * t * t - BACK_OVERSHOOT * t * t;
    // With u running from -1 to 0 this equals 1 - InBack(1 - t), so it rises to about 1.1 before
    // settling.
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (BACK_OVERSHOOT + 1.0f) * u * u * u + BACK_OVERSHOOT * u * u;
    }
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((BACK_IN_OUT + 1.0f) * 2.0f * t - BACK_IN_OUT)) * 0.5f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) *
                               ((BACK_IN_OUT + 1.0f) * (t * 2.0f - 2.0f) + BACK_IN_OUT) +
                           2.0f) *
                              0.5f;
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half runs the helper over its full range: the first ends at (1 - 0) / 2 and the
        // second starts at (1 + 0) / 2, so they join at 0.5.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    case Ease::InElastic:
        // A sine wave with a period of 0.3 in t, under an envelope that doubles every 0.1.
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * PI / 3.0f));
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
        // Gives a period of 0.225 in t. At t = 0.5 the angle is -1.125 * c5, a sine of -1, so both
        // branches yield 0.5.
        constexpr float c5 = 2.0f * PI / 4.5f;
        return t < 0.5f
                   ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) * 0.5f
                   : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5) * 0.5f + 1.0f;
    }
    }
    // Reached when `ease` holds no listed value; progress is then linear.
    return t;
}

// Returns string literals, so the caller frees nothing and may keep the pointer. A new curve needs
// a case here and in EaseValue; without one it reads as "Unknown" and moves linearly.
const char* EaseName(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return "Linear";
    case Ease::InQuad:
        return "InQuad";
    case Ease::OutQuad:
        return "OutQuad";
    case Ease::InOutQuad:
        return "InOutQuad";
    case Ease::InCubic:
        return "InCubic";
    case Ease::OutCubic:
        return "OutCubic";
    case Ease::InOutCubic:
        return "InOutCubic";
    case Ease::InQuart:
        return "InQuart";
    case Ease::OutQuart:
        return "OutQuart";
    case Ease::InOutQuart:
        return "InOutQuart";
    case Ease::InSine:
        return "InSine";
    case Ease::OutSine:
        return "OutSine";
    case Ease::InOutSine:
        return "InOutSine";
    case Ease::InExpo:
        return "InExpo";
    case Ease::OutExpo:
        return "OutExpo";
    case Ease::InOutExpo:
        return "InOutExpo";
    case Ease::InCirc:
        return "InCirc";
    case Ease::OutCirc:
        return "OutCirc";
    case Ease::InOutCirc:
        return "InOutCirc";
    case Ease::InBack:
        return "InBack";
    case Ease::OutBack:
        return "OutBack";
    case Ease::InOutBack:
        return "InOutBack";
    case Ease::InBounce:
        return "InBounce";
    case Ease::OutBounce:
        return "OutBounce";
    case Ease::InOutBounce:
        return "InOutBounce";
    case Ease::InElastic:
        return "InElastic";
    case Ease::OutElastic:
        return "OutElastic";
    case Ease::InOutElastic:
        return "InOutElastic";
    }
    return "Unknown";
}

} // namespace engine
