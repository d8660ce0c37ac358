#pragma once
// Static physics queries and settings for game code, forwarded to the live runtime's world.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld;

/// The game's way to reach physics without holding the world: every call goes to
/// `Runtime::Current()->GetSystem<PhysicsWorld>()` (one short scan of the runtime's systems).
/// Without a live runtime or physics system a call logs an error and returns a safe value.
/// Code that has the world at hand can call the same members on PhysicsWorld directly.
class Physics {
public:
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    static constexpr float INFINITE_DISTANCE = 1e30f;

    /// The live runtime's physics world, or null.
    static PhysicsWorld* World();

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);

    /// See PhysicsWorld::Raycast: mask bit n selects layer n (a mask of 8 hits layer 3 only).
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        uint32_t layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE, uint32_t layerMask = ALL_LAYERS);
};

} // namespace engine
