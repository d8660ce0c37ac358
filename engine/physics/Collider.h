#pragma once
// Base of the shapes that take part in physics: centre offset, trigger flag, world membership.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// A collision shape on a GameObject. While the component runs it is part of the runtime's
/// PhysicsWorld (a runtime without one simply has no physics):
/// - with a Rigidbody on the same object, the first collider of that object is the body's shape
///   (solid colliders are preferred over triggers);
/// - otherwise it is a static collider, which turns kinematic the first time its transform is
///   seen to move (colliders on children of a Rigidbody follow their transform this way, never
///   collide with their own body and do not shape it: a body with no collider of its own is a
///   point mass, and a warning says so).
/// Sizes are in world units: the transform's scale is not applied, so a scale tween (a spawn
/// pop-in) does not resize the collider. Disabling the component, deactivating or destroying
/// its object takes it out of the world; trigger pairs it was in end without an exit call.
class Collider : public Component {
public:
    ~Collider() override;

    /// Offset of the shape's centre from the object's origin, in the object's rotated frame.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    /// A trigger reports OnTriggerEnter / OnTriggerExit and never pushes anything.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);

    /// The rigid body this collider is the shape of, or null for a static / kinematic collider.
    Rigidbody* AttachedRigidbody() const;
    /// True while the collider is simulated.
    bool InWorld() const { return _slotId != NO_SLOT; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// A new Bullet shape for the current size; the centre is applied by the world.
    virtual std::unique_ptr<btCollisionShape> CreateShape() const = 0;
    /// Call after a size change: rebuilds the collider in the world if it is simulated.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    static constexpr uint32_t NO_SLOT = 0xFFFFFFFFu;

    PhysicsWorld* _physics = nullptr;
    uint32_t _slotId = NO_SLOT;
    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
};

} // namespace engine
