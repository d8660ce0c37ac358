/*
 * Builds straight, polyline and smoothed paths and compares their points, directions and closest
 * distances with coordinates worked out by hand. It also covers distances outside the path and
 * paths with no points or just one.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/path/Path.h"

using namespace engine;

namespace {

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(Path, StraightLineRunsAlongForwardFromItsOrigin) {
    Path line = Path::Line({2, 0, 10}, 50);
    EXPECT_FLOAT_EQ(line.Length(), 50.0f);
    ExpectVec(line.PointAt(0), {2, 0, 10});
    ExpectVec(line.PointAt(12.5f), {2, 0, 22.5f});
    ExpectVec(line.PointAt(-3), {2, 0, 10}, "clamped at the start");
    ExpectVec(line.PointAt(80), {2, 0, 60}, "clamped at the end");
    ExpectVec(line.DirectionAt(25), {0, 0, 1});
}

// An L: 10 units forward, then 5 to the right.
struct LCase {
    float distance;
    glm::vec3 point;
    glm::vec3 direction;
};

TEST(Path, PolylineIsMeasuredByDistanceAcrossItsPieces) {
    Path l({{0, 0, 0}, {0, 0, 10}, {0, 0, 10} /* repeated: dropped */, {5, 0, 10}});
    // 10 + 5 with the repeated point adding nothing, which leaves three points and no zero-length
    // piece without a direction.
    EXPECT_FLOAT_EQ(l.Length(), 15.0f);
    EXPECT_EQ(l.Points().size(), 3u);
    // Distance 10 lies on the corner and takes the direction of the piece that starts there.
    // Distance 12 is 2 units into that piece, so x is 2, and 99 is clamped to the end.
    for (const LCase& c : {LCase{0, {0, 0, 0}, {0, 0, 1}}, LCase{4, {0, 0, 4}, {0, 0, 1}},
                           LCase{10, {0, 0, 10}, {1, 0, 0}}, LCase{12, {2, 0, 10}, {1, 0, 0}},
                           LCase{15, {5, 0, 10}, {1, 0, 0}}, LCase{99, {5, 0, 10}, {1, 0, 0}}}) {
        ExpectVec(l.PointAt(c.distance), c.point, "point");
        ExpectVec(l.DirectionAt(c.distance), c.direction, "direction");
    }
    EXPECT_NEAR(l.ClosestDistance({-3, 0, 6}), 6.0f, 1e-4f);
    // The nearest spot is (3, 0, 10), on the second piece: 10 + 3 = 13. The next point lies behind
    // the start and gives 0.
    EXPECT_NEAR(l.ClosestDistance({3, 4, 12}), 13.0f, 1e-4f);
    EXPECT_NEAR(l.ClosestDistance({0, 0, -20}), 0.0f, 1e-4f);
}

TEST(Path, SmoothPathPassesThroughItsPointsAndStaysClose) {
    Path s = Path::Smooth({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}}, 16);
    ExpectVec(s.PointAt(0), {0, 0, 0});
    ExpectVec(s.PointAt(s.Length()), {10, 0, 20});
    // It passes through the middle point and is a little longer than the straight pieces.
    EXPECT_LT(glm::distance(s.PointAt(s.ClosestDistance({0, 0, 10})), glm::vec3(0, 0, 10)), 1e-3f);
    // The straight pieces add up to 10 + 14.14 = 24.14, so the length must fall between 23.64 and
    // 26.14.
    EXPECT_GT(s.Length(), 10.0f + std::sqrt(200.0f) - 0.5f);
    EXPECT_LT(s.Length(), 10.0f + std::sqrt(200.0f) + 2.0f);
}

TEST(Path, DegeneratePathsAreSafe) {
    // Must exist before the empty path is built, or the error logged during construction would not
    // be counted.
    LogCapture log;
    Path empty{std::vector<glm::vec3>{}};
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_FLOAT_EQ(empty.Length(), 0.0f);
    ExpectVec(empty.PointAt(5), {0, 0, 0});
    ExpectVec(empty.DirectionAt(5), {0, 0, 1});
    Path point({{1, 2, 3}});
    ExpectVec(point.PointAt(1), {1, 2, 3});
    EXPECT_FLOAT_EQ(point.ClosestDistance({9, 9, 9}), 0.0f);
}

} // namespace
