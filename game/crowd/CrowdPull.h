#pragma once
// The per-body pull that holds a physics group together: a spring towards the group's centre
// in the road plane, switched off inside a core disc. Computed in parallel over the bodies.

#include <cstddef>
#include <cstdint>
#include <span>

#include <glm/glm.hpp>

namespace game {

/// Bodies per work item chunk of the pull job; a body costs a few nanoseconds.
inline constexpr size_t CROWD_PULL_GRAIN = 512;

/// The core disc's radius for `bodyCount` bodies: 0.6 x sqrt(n / pi). Bodies closer than this
/// to the centre are not pulled, so the crowd settles as a loose disc growing with sqrt(n).
float CrowdCoreRadius(size_t bodyCount);

/// For every body i: forces[i] = ((c.x - p.x) k, 0, (c.z - p.z) k) for centre c, position p and
/// gain k; pull[i] = 1 when the body's horizontal distance to c exceeds `minDistance`, else 0.
/// Reads only `positions`, writes only its own indices of the two outputs (which must be as
/// long as `positions`), on the worker threads; returns when every body is done.
void ComputeCrowdPull(std::span<const glm::vec3> positions, const glm::vec3& centre, float forceToCenter,
                      float minDistance, std::span<glm::vec3> forces, std::span<uint8_t> pull);

} // namespace game
