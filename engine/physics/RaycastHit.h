#pragma once
// Result of a physics ray cast: where the ray met which collider.

#include <glm/glm.hpp>

namespace engine {

class Collider;

/// Filled by Physics::Raycast / PhysicsWorld::Raycast when they return true.
struct RaycastHit {
    glm::vec3 point{0.0f};        ///< world position of the hit
    glm::vec3 normal{0.0f};       ///< unit surface normal at the hit, facing the ray's origin
    float distance = 0.0f;        ///< world units from the ray's origin
    Collider* collider = nullptr; ///< valid until the collider leaves the world; keep a Ref<>
};

/// Whether a query also reports trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

} // namespace engine
