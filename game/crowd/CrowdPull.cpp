/*
 * Sizes a crowd's core disc from its body count, and fills per-body force and pull flags from
 * positions, in chunks on worker threads.
 */
#include "game/crowd/CrowdPull.h"

#include <cmath>

#include "engine/jobs/ParallelFor.h"
#include "game/crowd/MathUtils.h"

namespace game {

float CrowdCoreRadius(size_t bodyCount) {
    // 100 bodies give 0.6 x 5.64, a radius of about 3.39.
    return 0.6f * MathUtils::GetRadiusOfCircle(static_cast<float>(bodyCount));
}

void ComputeCrowdPull(std::span<const glm::vec3> positions, const glm::vec3& centre, float forceToCenter,
                      float minDistance, std::span<glm::vec3> forces, std::span<uint8_t> pull) {
    const size_t n = positions.size();
    // If either output is too short nothing is written, so both keep their old values.
    if (forces.size() < n || pull.size() < n)
        return;
    const float minDistanceSquared = minDistance * minDistance;
    engine::ParallelFor(
        n,
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                const float dx = centre.x - positions[i].x;
                const float dz = centre.z - positions[i].z;
                forces[i] = glm::vec3(dx * forceToCenter, 0.0f, dz * forceToCenter);
                // The force is written even where the flag is 0, so a reader has to test the flag.
                // A body exactly at `minDistance` gets 0.
                pull[i] = dx * dx + dz * dz > minDistanceSquared ? 1 : 0;
            }
        },
        CROWD_PULL_GRAIN);
}

} // namespace game
