#pragma once
// What a contact hook receives: the other collider, where the two touch and how fast they met.

#include <span>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// One point where two colliders touch, seen from the receiving side.
struct ContactPoint {
    glm::vec3 point{0.0f};             ///< world position, halfway between the two surfaces
    glm::vec3 normal{0.0f};            ///< unit world direction from the other collider towards this one
    float separation = 0.0f;           ///< world units; negative while they overlap
    Collider* thisCollider = nullptr;  ///< the receiving side's collider
    Collider* otherCollider = nullptr; ///< the other side's collider
};

/// Passed to Component::OnCollisionEnter. The pointers are valid during the call only: keep a
/// Ref<> if the object is needed later.
struct Collision {
    Collider* collider = nullptr;     ///< the other collider
    GameObject* gameObject = nullptr; ///< the other collider's object
    Rigidbody* rigidbody = nullptr;   ///< the other side's rigid body, or null for a static collider
    /// This side's velocity minus the other side's, at the start of the step that found the
    /// contact (world units per second): how hard the two met.
    glm::vec3 relativeVelocity{0.0f};
    /// Up to four points of the new contact, normals pointing towards this side.
    std::span<const ContactPoint> contacts;
};

} // namespace engine
