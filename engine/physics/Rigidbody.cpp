/*
 * Keeps a body's settings and routes reads and writes to whichever simulation currently holds it.
 * Setters store the value in a field and then have PhysicsWorld apply it or rebuild the object, so
 * settings also work before a body exists. Velocity and force calls branch on `_onPlane`: the
 * crowd solver is reached through PhysicsWorld, while other bodies are changed directly through
 * the Bullet body. Moves are left on the world's slot for the next step, except a position move on
 * the plane, which goes straight to the Transform.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
bool Finite(float v) {
    return std::isfinite(v);
}
} // namespace

// The slot points back at this component, so it has to go before the memory does.
Rigidbody::~Rigidbody() {
    if (_slotId != NO_SLOT && _physics != nullptr)
        _physics->RemoveSlot(_slotId);
}

// Returns false after logging, and callers return at once, so a NaN or infinity never reaches a
// field or Bullet.
bool Rigidbody::CheckFinite(const glm::vec3& v, const char* what) const {
    if (Finite(v.x) && Finite(v.y) && Finite(v.z))
        return true;
    Log::Error(std::string("Rigidbody.") + what + " on '" + Owner().Name() + "': non-finite value (" +
               std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ") ignored");
    return false;
}

void Rigidbody::OnEnable() {
    // Null when the runtime has no physics system; the setters then only store their values.
    _physics = GetRuntime().GetSystem<PhysicsWorld>();
    if (_physics != nullptr && !_physics->PartsStillStarting(Owner()))
        _physics->RefreshObject(Owner());
}

void Rigidbody::OnDisable() {
    if (_physics != nullptr)
        _physics->RefreshObject(Owner());
    // Cleared after the refresh, since a rebuild keeps velocities and the next start must begin at
    // rest.
    _velocity = glm::vec3(0.0f);
    _angularVelocity = glm::vec3(0.0f);
}

// Does nothing without a slot: there is no simulated part to rebuild yet.
void Rigidbody::Refresh() {
    if (_physics != nullptr && _slotId != NO_SLOT)
        _physics->RefreshObject(Owner());
}

void Rigidbody::SetMass(float mass) {
    // Zero is refused too, because AddForce divides by the mass on the crowd plane.
    if (!Finite(mass) || mass <= 0.0f) {
        Log::Error("Rigidbody.SetMass on '" + Owner().Name() + "': mass must be a positive number, got " +
                   std::to_string(mass));
        return;
    }
    _mass = mass;
    if (_physics != nullptr)
        _physics->ApplyBodySettings(*this);
}

void Rigidbody::SetCrowdBody(bool crowdBody) {
    if (_crowdBody == crowdBody)
        return;
    _crowdBody = crowdBody;
    Refresh();
}

void Rigidbody::SetFollowsGroupPull(bool follows) {
    _followsGroupPull = follows;
    if (_physics != nullptr)
        _physics->ApplyBodySettings(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic)
        return;
    // Both stops test the old `_isKinematic`, so they must run before the flag changes; they act
    // only when a dynamic body becomes kinematic.
    if (_onPlane && _physics != nullptr && !_isKinematic)
        _physics->SetPlaneVelocity(*this, glm::vec3(0.0f));
    if (_body != nullptr && !_isKinematic) {
        _velocity = glm::vec3(0.0f); // a kinematic body has no velocity of its own
        _angularVelocity = glm::vec3(0.0f);
        _body->setLinearVelocity(btVector3(0, 0, 0));
        _body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // The flag has to be set before the rebuild, which creates the simulated body anew from the
    // component.
    _isKinematic = kinematic;
    Refresh();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_physics != nullptr)
        _physics->ApplyBodySettings(*this);
}

void Rigidbody::SetDrag(float drag) {
    if (!Finite(drag) || drag < 0.0f) {
        Log::Error("Rigidbody.SetDrag on '" + Owner().Name() + "': drag must be >= 0");
        return;
    }
    _drag = drag;
    if (_physics != nullptr)
        _physics->ApplyBodySettings(*this);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    if (!Finite(angularDrag) || angularDrag < 0.0f) {
        Log::Error("Rigidbody.SetAngularDrag on '" + Owner().Name() + "': drag must be >= 0");
        return;
    }
    _angularDrag = angularDrag;
    if (_physics != nullptr)
        _physics->ApplyBodySettings(*this);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    // Drops bits outside the six axis flags: 0x83 & 0x7E leaves 0x02, FREEZE_POSITION_X.
    _constraints = constraints & RigidbodyConstraints::FREEZE_ALL;
    if (_physics != nullptr)
        _physics->ApplyBodySettings(*this);
}

void Rigidbody::SetSleepingAllowed(bool allowed) {
    _sleepingAllowed = allowed;
    if (_physics != nullptr)
        _physics->ApplyBodySettings(*this);
}

bool Rigidbody::IsSleeping() const {
    // Bullet's activation state says nothing about a body the crowd solver moves, so one on the
    // plane always reads as awake.
    return _body != nullptr && !_onPlane && _body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    // `true` forces activation even for kinematic bodies, which Bullet otherwise skips.
    if (_body != nullptr && !_onPlane)
        _body->activate(true);
}

glm::vec3 Rigidbody::Velocity() const {
    if (_onPlane && _physics != nullptr)
        return _physics->PlaneVelocity(*this);
    // The field is only the fallback without a body; the simulation does not update it here.
    return _body != nullptr ? ToGlm(_body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!CheckFinite(velocity, "SetVelocity"))
        return;
    if (_isKinematic)
        return;
    // Stored before routing, so a velocity set without a body is not lost.
    _velocity = velocity;
    if (_onPlane && _physics != nullptr) {
        _physics->SetPlaneVelocity(*this, velocity);
        return;
    }
    if (_body != nullptr) {
        // The linear factor scales each axis: (3, 2, 5) with factor (1, 0, 1) becomes (3, 0, 5).
        // Bullet does not apply it in setLinearVelocity, so it is done here.
        _body->setLinearVelocity(ToBt(velocity) * _body->getLinearFactor());
        _body->activate();
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    if (_onPlane)
        return glm::vec3(0.0f); // rotation is frozen on the plane
    return _body != nullptr ? ToGlm(_body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    if (!CheckFinite(angularVelocity, "SetAngularVelocity"))
        return;
    if (_isKinematic)
        return;
    _angularVelocity = angularVelocity;
    if (_body != nullptr && !_onPlane) {
        _body->setAngularVelocity(ToBt(angularVelocity) * _body->getAngularFactor());
        _body->activate();
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!CheckFinite(force, "AddForce"))
        return;
    // Without a body the push is dropped, not saved for later.
    if (_body == nullptr || _isKinematic)
        return;
    if (_onPlane && _physics != nullptr) {
        // Heights are frozen on the plane: only the road-plane part of a push acts.
        switch (mode) {
        // With mass 2, a force of 10 gives an acceleration of 5; an impulse of 10 changes the
        // velocity by 5 at once.
        case ForceMode::Force:
            _physics->AddPlaneAcceleration(*this, force / _mass);
            break;
        case ForceMode::Acceleration:
            _physics->AddPlaneAcceleration(*this, force);
            break;
        case ForceMode::Impulse:
            _physics->SetPlaneVelocity(*this, _physics->PlaneVelocity(*this) + force / _mass);
            break;
        case ForceMode::VelocityChange:
            _physics->SetPlaneVelocity(*this, _physics->PlaneVelocity(*this) + force);
            break;
        }
        return;
    }
    const btVector3 f(force.x, force.y, force.z);
    switch (mode) {
    case ForceMode::Force:
        _body->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by mass when it integrates, so multiplying first cancels it: mass 4 and
        // acceleration 3 give force 12, and 12 / 4 is 3 again.
        _body->applyCentralForce(f * _mass);
        break;
    case ForceMode::Impulse:
        _body->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Bullet's force and impulse calls apply the linear factor themselves; a direct velocity
        // change must do it by hand or it would move frozen axes.
        _body->setLinearVelocity(_body->getLinearVelocity() + f * _body->getLinearFactor());
        break;
    }
    // Applying a force does not wake a sleeping Bullet body, so one that may sleep is activated
    // for the push to act.
    if (_sleepingAllowed)
        _body->activate();
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!CheckFinite(torque, "AddTorque"))
        return;
    if (_body == nullptr || _isKinematic || _onPlane)
        return;
    const btVector3 t(torque.x, torque.y, torque.z);
    // Acceleration and velocity change ignore inertia: scale by the world inertia tensor.
    auto inertiaTimes = [this](const btVector3& v) {
        // The diagonal is in the body's own axes, so the vector is turned into them, scaled and
        // turned back. An inverse of 0 means the axis cannot be turned and maps to 0 instead of
        // dividing by zero. With inverse 0.4 the inertia is 2.5: an acceleration of 2 becomes
        // torque 5, and Bullet's 5 × 0.4 gives 2 again.
        const btVector3& inv = _body->getInvInertiaDiagLocal();
        btVector3 diag(inv.x() != 0 ? 1 / inv.x() : 0, inv.y() != 0 ? 1 / inv.y() : 0,
                       inv.z() != 0 ? 1 / inv.z() : 0);
        const btMatrix3x3& basis = _body->getWorldTransform().getBasis();
        return basis * (diag * (basis.transpose() * v));
    };
    switch (mode) {
    case ForceMode::Force:
        _body->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        _body->applyTorque(inertiaTimes(t));
        break;
    case ForceMode::Impulse:
        _body->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        _body->setAngularVelocity(_body->getAngularVelocity() + t * _body->getAngularFactor());
        break;
    }
    if (_sleepingAllowed)
        _body->activate();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!CheckFinite(position, "MovePosition") || _physics == nullptr)
        return;
    if (_onPlane) {
        // On the crowd's plane a dynamic body's move is what it is anywhere: a teleport.
        Owner().GetTransform().SetPosition(position);
        return;
    }
    // NO_SLOT lies past the end of the id table, so a body out of the world gets null and the move
    // is dropped. A second call before the step replaces the first.
    if (PhysicsWorld::Slot* s = _physics->SlotById(_slotId)) {
        s->movePosition = position;
        s->hasMovePosition = true;
    }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    glm::vec4 q(rotation.x, rotation.y, rotation.z, rotation.w);
    // A squared length under 1e-12 (length below 1e-6) has no usable direction, and normalizing
    // zero would divide by zero.
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        glm::dot(q, q) < 1e-12f) {
        Log::Error("Rigidbody.MoveRotation on '" + Owner().Name() + "': invalid rotation ignored");
        return;
    }
    if (_physics == nullptr)
        return;
    if (PhysicsWorld::Slot* s = _physics->SlotById(_slotId)) {
        s->moveRotation = glm::normalize(rotation);
        s->hasMoveRotation = true;
    }
}

glm::vec3 Rigidbody::Position() const {
    if (_body == nullptr || _onPlane)
        return Owner().GetTransform().Position();
    const btTransform& t = _body->getWorldTransform();
    glm::vec3 p = ToGlm(t.getOrigin());
    // Bullet's origin sits at the collider's centre, so the rotated offset is taken off to reach
    // the object's origin. With centre (0, 1, 0) and the body at (4, 1, 0), an unrotated object is
    // at (4, 0, 0); turned 90° about z, the offset is (-1, 0, 0) and the object is at (5, 1, 0).
    if (_shapeCenter != glm::vec3(0.0f))
        p -= Rotation() * _shapeCenter;
    return p;
}

glm::quat Rigidbody::Rotation() const {
    if (_body == nullptr || _onPlane)
        return Owner().GetTransform().Rotation();
    btQuaternion q = _body->getWorldTransform().getRotation();
    // glm's constructor takes w first, whereas Bullet's takes it last.
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

} // namespace engine
