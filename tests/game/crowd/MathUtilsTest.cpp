/*
 * Checks the crowd's maths helpers: hexagonal formation slots, random points in a disc, the radius
 * for a given area, and short number text. Formation results are compared with corners worked out
 * separately by trigonometry, so order matters as well as position. The random tests use both a
 * generator passed in and the one owned by the running engine. Bad input is expected to return a
 * plain fallback and log exactly one error.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "game/crowd/MathUtils.h"

using game::MathUtils;

namespace {

// Spacing between neighbouring slots, and so also the radius of the first ring's corners.
constexpr float D = 0.6f;

// Angles start at +x and turn towards +z on the flat y = 0 plane. Corner(60, 0.6) is about (0.3,
// 0, 0.52).
glm::vec3 Corner(int degrees, float radius) {
    float a = static_cast<float>(degrees) * 3.1415927f / 180.0f;
    return {std::cos(a) * radius, 0.0f, std::sin(a) * radius};
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

} // namespace

// A count of 0 still returns one slot, the centre, so callers can't read the number of bodies from
// the size of the result.
TEST(MathUtilsFormation, SmallCountsGiveTheCentreAndTheFirstRingCornersInOrder) {
    struct Case {
        int count;
        std::vector<glm::vec3> expected;
    };
    std::vector<Case> cases = {
        {0, {glm::vec3(0.0f)}},
        {1, {glm::vec3(0.0f)}},
        {2, {glm::vec3(0.0f), {D, 0, 0}}},
        {7,
         {glm::vec3(0.0f), Corner(0, D), Corner(60, D), Corner(120, D), Corner(180, D), Corner(240, D),
          Corner(300, D)}},
    };
    for (const Case& c : cases) {
        auto positions = MathUtils::GetStickmanFormationPos(c.count, D);
        ASSERT_EQ(positions.size(), c.expected.size()) << "count " << c.count;
        for (size_t i = 0; i < positions.size(); ++i)
            ExpectNear(positions[i], c.expected[i], ("count " + std::to_string(c.count)).c_str());
    }
}

TEST(MathUtilsFormation, SecondRingStartsWithItsCornersThenFillsEdgesEndingOnTheFirstEdge) {
    auto eight = MathUtils::GetStickmanFormationPos(8, D);
    ASSERT_EQ(eight.size(), 8u);
    ExpectNear(eight[7], {2 * D, 0, 0}, "the 0 degree corner of ring 2");

    // The centre, 6 slots and 12 slots fill 19 places, so the twentieth, index 19, opens ring 3.
    auto twenty = MathUtils::GetStickmanFormationPos(20, D);
    ASSERT_EQ(twenty.size(), 20u);
    // Ring 2 is indices 7..18: six corners, then one midpoint per edge starting at 60°-120°.
    for (int k = 0; k < 6; ++k)
        ExpectNear(twenty[static_cast<size_t>(7 + k)], Corner(60 * k, 2 * D), "ring 2 corner");
    // At k = 6 the pair is 360° and 420°, which is the edge from 0° to 60°. That is why this edge
    // comes last, at index 18.
    for (int k = 1; k <= 6; ++k)
        ExpectNear(twenty[static_cast<size_t>(12 + k)],
                   (Corner(60 * k, 2 * D) + Corner(60 * (k + 1), 2 * D)) * 0.5f, "ring 2 edge midpoint");
    ExpectNear(twenty[18], (Corner(0, 2 * D) + Corner(60, 2 * D)) * 0.5f, "twelfth of ring 2: the 0-60 edge");
    ExpectNear(twenty[19], {3 * D, 0, 0}, "first corner of ring 3");
}

TEST(MathUtilsFormation, FullRingsHoldTheHexagonalNumbersAndEveryPointIsOnTheLatticeOnce) {
    // 1 + 6 + 12 + 18 + 24 = 61. With spacing 1 the closest pair should be 1 apart, and the 0.99
    // limit below leaves room for rounding.
    auto positions = MathUtils::GetStickmanFormationPos(61, 1.0f); // rings 0..4, full
    ASSERT_EQ(positions.size(), 61u);
    for (size_t i = 0; i < positions.size(); ++i)
        for (size_t j = i + 1; j < positions.size(); ++j)
            EXPECT_GT(glm::distance(positions[i], positions[j]), 0.99f) << i << " and " << j << " overlap";
    // The last position of ring R sits just inside radius R: nothing leaks into ring R + 1.
    for (size_t i = 38; i < 61; ++i)
        EXPECT_LE(glm::length(positions[i]), 4.0f + 1e-4f);

    std::vector<int> list(5);
    EXPECT_EQ(MathUtils::GetStickmanFormationPos(list, D).size(), 5u) << "a list's size is its count";
}

TEST(MathUtilsRandomCircle, PointsStayFlatInsideTheDiscAndCoverItEvenly) {
    // The fixed seed gives the same samples on each run, so the statistical check below can't fail
    // by chance now and then.
    engine::Random random(42);
    int inner = 0;
    // With 4000 samples the share has a standard deviation of about 0.007, so the 0.03 tolerance
    // is over four deviations wide. Picking the radius uniformly would put half the points inside
    // and fail clearly.
    const int samples = 4000;
    for (int i = 0; i < samples; ++i) {
        glm::vec3 p = MathUtils::GetRandomCirclePos(3.0f, random);
        ASSERT_EQ(p.y, 0.0f);
        ASSERT_LE(std::hypot(p.x, p.z), 3.0f + 1e-5f);
        if (std::hypot(p.x, p.z) < 1.5f)
            ++inner;
    }
    // Uniform over the area: a quarter of the points fall inside half the radius.
    EXPECT_NEAR(static_cast<float>(inner) / samples, 0.25f, 0.03f);
}

TEST(MathUtilsRandomCircle, UsesTheRuntimeGeneratorSoSeededRunsRepeat) {
    glm::vec3 first, second;
    {
        // Each runtime lives in its own block, so the first is gone before the second starts from
        // the same seed.
        engine::Runtime rt(engine::RuntimeOptions{.seed = 7});
        first = MathUtils::GetRandomCirclePos(1.0f);
    }
    {
        engine::Runtime rt(engine::RuntimeOptions{.seed = 7});
        second = MathUtils::GetRandomCirclePos(1.0f);
    }
    EXPECT_EQ(first, second);
    EXPECT_LE(glm::length(first), 1.0f);

    // Both runtimes have been destroyed by now, so the overload without a generator has nothing to
    // draw from: it returns the origin and logs an error with its own name.
    engine::LogCapture capture;
    EXPECT_EQ(MathUtils::GetRandomCirclePos(2.0f), glm::vec3(0.0f));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains("GetRandomCirclePos"));
}

// The radius is sqrt(count / pi): 100 bodies need about 5.64, and a count of 0 gives 0 rather than
// an error.
TEST(MathUtils, RadiusOfCircleGivesEachStickmanOneUnitOfArea) {
    EXPECT_FLOAT_EQ(MathUtils::GetRadiusOfCircle(3.1415927f), 1.0f);
    EXPECT_FLOAT_EQ(MathUtils::GetRadiusOfCircle(100.0f), std::sqrt(100.0f / 3.1415927f));
    EXPECT_FLOAT_EQ(MathUtils::GetRadiusOfCircle(0.0f), 0.0f);
}

// Values under 1000 are rounded to whole numbers. From 1000 the text has two decimals, from 10000
// one and from 100000 none. The number of decimals follows the value before rounding, so 9999
// becomes "10.00k" while 10000 becomes "10.0k". There is no unit above k, so 2500000 stays
// "2500k".
TEST(MathUtils, ShortNumberText) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},           {7, "7"},           {999, "999"},     {999.4f, "999"},  {12.5f, "13"},
        {1000, "1.00k"},    {1234, "1.23k"},    {1235, "1.24k"},  {9999, "10.00k"}, {10000, "10.0k"},
        {12345, "12.3k"},   {99940, "99.9k"},   {100000, "100k"}, {123456, "123k"}, {250000, "250k"},
        {1000000, "1000k"}, {2500000, "2500k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathUtils::GetConvertedNumberToString(c.value), c.text) << "value " << c.value;

    // NaN must not reach the label: it reads "0" and is reported once.
    engine::LogCapture capture;
    EXPECT_EQ(MathUtils::GetConvertedNumberToString(std::nanf("")), "0");
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}
