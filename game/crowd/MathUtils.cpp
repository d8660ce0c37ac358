/*
 * Geometry and number helpers that keep no state: ring-shaped formations, random points in a disc,
 * and a disc's radius from its area. The formation builder places points through RingCorner, and
 * the random point without a generator borrows the running engine's and passes it to the overload
 * that does the maths.
 */
#include "game/crowd/MathUtils.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/CommonFunctions.h"

namespace game {

namespace {

constexpr float PI = 3.1415927f;
constexpr float DEG_TO_RAD = PI / 180.0f;

// Corners past 5 wrap around: corner 6 is 360°, the same place as corner 0.
glm::vec3 RingCorner(int corner, float radius) {
    float angle = static_cast<float>(corner * 60) * DEG_TO_RAD;
    return {std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
}

} // namespace

std::vector<glm::vec3> MathUtils::GetStickmanFormationPos(int count, float distance) {
    std::vector<glm::vec3> result;
    result.reserve(static_cast<size_t>(count > 1 ? count : 1));
    result.emplace_back(0.0f);
    if (count < 2)
        return result;
    // Tested before every push, so the list stops at exactly `count` even in mid-ring. A count of
    // 8 gives the centre, six corners of ring 1 and the first corner of ring 2.
    auto full = [&] { return static_cast<int>(result.size()) >= count; };
    for (int ring = 1; !full(); ++ring) {
        float radius = static_cast<float>(ring) * distance;
        for (int corner = 0; corner < 6 && !full(); ++corner)
            result.push_back(RingCorner(corner, radius));
        for (int edge = 1; edge <= 6 && !full(); ++edge) {
            glm::vec3 from = RingCorner(edge, radius);
            glm::vec3 to = RingCorner(edge + 1, radius);
            // The corners are already in the list, so only inner points are added: none for ring
            // 1, the midpoint for ring 2, the points at 1/3 and 2/3 for ring 3.
            for (int step = 1; step < ring && !full(); ++step)
                result.push_back(from + (to - from) * (static_cast<float>(step) / static_cast<float>(ring)));
        }
    }
    return result;
}

glm::vec3 MathUtils::GetRandomCirclePos(float size) {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) {
        engine::Log::Error("MathUtils.GetRandomCirclePos: no running engine to draw random numbers from");
        return glm::vec3(0.0f);
    }
    return GetRandomCirclePos(size, runtime->GetRandom());
}

glm::vec3 MathUtils::GetRandomCirclePos(float size, engine::Random& random) {
    // The square root spreads the radius so that equal areas get equal chances.
    float radius = std::sqrt(random.Value());
    float angle = random.Range(0.0f, 2.0f * PI);
    return {std::cos(angle) * radius * size, 0.0f, std::sin(angle) * radius * size};
}

float MathUtils::GetRadiusOfCircle(float area) {
    return std::sqrt(area / PI);
}

std::string MathUtils::GetConvertedNumberToString(float value) {
    return CommonFunctions::GetConvertedNumberToString(value);
}

} // namespace game
