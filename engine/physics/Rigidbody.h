#pragma once
// A simulated body: mass, velocity, forces, constraints; moves its object's Transform.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

/// How AddForce treats its vector.
enum class ForceMode {
    Force,         ///< newtons, integrated over the step, divided by mass
    Acceleration,  ///< world units / s², integrated over the step, mass ignored
    Impulse,       ///< newton-seconds, applied at once, divided by mass
    VelocityChange ///< world units / s, added at once, mass ignored
};

/// Bits for Rigidbody::SetConstraints.
struct RigidbodyConstraints {
    static constexpr uint32_t NONE = 0;
    static constexpr uint32_t FREEZE_POSITION_X = 1u << 1;
    static constexpr uint32_t FREEZE_POSITION_Y = 1u << 2;
    static constexpr uint32_t FREEZE_POSITION_Z = 1u << 3;
    static constexpr uint32_t FREEZE_ROTATION_X = 1u << 4;
    static constexpr uint32_t FREEZE_ROTATION_Y = 1u << 5;
    static constexpr uint32_t FREEZE_ROTATION_Z = 1u << 6;
    static constexpr uint32_t FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z;
    static constexpr uint32_t FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z;
    static constexpr uint32_t FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION;
};

/// Makes the first collider of its object a simulated body (without a collider it is a point
/// mass). Dynamic bodies are moved by the world and write their pose to the Transform after each
/// physics step; setting the Transform teleports the body (velocity kept), which is also what
/// happens when a parent object moves. Kinematic bodies follow their Transform (a teleport) or
/// MovePosition / MoveRotation (a move that pushes what it meets) and are never moved by forces.
/// Forces are applied in FixedUpdate and act on the next step. Every setter rejects non-finite
/// input with one logged error and leaves the body as it was. Sleeping is off by default so a
/// resting crowd keeps reacting to its pull. Settings are kept while the body is out of the
/// world; velocities are cleared when the component stops running.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    /// Kilograms, > 0. Default 1.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Linear / angular drag, 1/s: each step scales the velocity by 1 / (1 + step × drag).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    /// RigidbodyConstraints bits: frozen axes are neither moved by forces nor by contacts.
    uint32_t Constraints() const { return _constraints; }
    void SetConstraints(uint32_t constraints);
    /// When allowed, a body at rest for a while stops being simulated until touched or pushed.
    bool SleepingAllowed() const { return _sleepingAllowed; }
    void SetSleepingAllowed(bool allowed);
    bool IsSleeping() const;
    void WakeUp();

    /// World units per second.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// Radians per second about world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    /// Adds a force at the centre of mass for the next step. O(1), no allocation: the crowd
    /// calls it for every body every step.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque about world axes (the modes read as for AddForce, with inertia for mass).
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Moves the body to `position` during the next step: a kinematic body pushes what is in its
    /// way, a dynamic one is teleported. The Transform follows after the step.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    /// Simulated pose of the object's origin (the Transform's pose after the last step). Reads
    /// the body directly: cheaper than Transform::Position() in per-body loops, as no world
    /// matrix is built.
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    /// True while the body is simulated.
    bool InWorld() const { return _body != nullptr; }

    /// A crowd body is simulated by the world's crowd solver while it stands on its parent's
    /// plane (see PhysicsWorld): dynamic, a solid sphere of its own centred above its origin,
    /// height frozen (FREEZE_POSITION_Y) and x, z free, at a steady local height under an
    /// unscaled parent. A kinematic one under an unscaled parent is held there, wherever its
    /// transform puts it (it meets triggers and dynamic bodies, but does not push a Bullet body
    /// away). Elsewhere (jumping, falling, without a parent) Bullet simulates it as any body.
    /// Every member of this class reads the same either way. Off by default.
    bool IsCrowdBody() const { return _crowdBody; }
    void SetCrowdBody(bool crowdBody);
    /// True while the crowd solver moves the body.
    bool OnCrowdPlane() const { return _onPlane; }
    /// Whether PhysicsWorld::PullChildrenToCentre acts on this body. Default true.
    bool FollowsGroupPull() const { return _followsGroupPull; }
    void SetFollowsGroupPull(bool follows);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    static constexpr uint32_t NO_SLOT = 0xFFFFFFFFu;

    bool CheckFinite(const glm::vec3& v, const char* what) const;
    void Refresh();

    PhysicsWorld* _physics = nullptr;
    btRigidBody* _body = nullptr; // owned by the world while simulated
    uint32_t _slotId = NO_SLOT;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    uint32_t _constraints = RigidbodyConstraints::NONE;
    bool _isKinematic = false;
    bool _useGravity = true;
    bool _sleepingAllowed = false;
    bool _crowdBody = false;
    bool _followsGroupPull = true;
    bool _onPlane = false; // kept by the world
    glm::vec3 _shapeCenter{0.0f};     // the driven collider's centre while simulated
    glm::vec3 _velocity{0.0f};        // kept while out of the world
    glm::vec3 _angularVelocity{0.0f}; // kept while out of the world
};

} // namespace engine
