/*
 * Keeps a collider's centre and trigger flag in step with the physics world, which knows the
 * collider by a slot id. Enabling, disabling and shape edits all end in the same per-object
 * refresh, while edits made without a slot are only stored.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Runtime.h"

namespace engine {

// The derived class is already gone here, so CreateShape can no longer be called; the slot is
// given back directly.
Collider::~Collider() {
    // A running collider leaves in OnDisable; this covers objects deleted without that hook.
    if (_slotId != NO_SLOT && _physics != nullptr)
        _physics->RemoveSlot(_slotId);
}

void Collider::SetCenter(const glm::vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Error("Collider.SetCenter on '" + Owner().Name() + "': non-finite centre ignored");
        return;
    }
    _center = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool isTrigger) {
    // Setting the same value again must not cost a rebuild.
    if (_isTrigger == isTrigger)
        return;
    _isTrigger = isTrigger;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (_slotId == NO_SLOT || _physics == nullptr)
        return nullptr;
    // Looked up by id on each call, so no body pointer is held here that could go stale.
    const PhysicsWorld::Slot* s = _physics->SlotById(_slotId);
    return s != nullptr ? s->rigidbody : nullptr;
}

void Collider::OnEnable() {
    _physics = GetRuntime().GetSystem<PhysicsWorld>();
    if (_physics != nullptr && !_physics->PartsStillStarting(Owner()))
        _physics->RefreshObject(Owner());
}

void Collider::OnDisable() {
    // _physics stays set afterwards, since the destructor needs it if a slot is still held.
    if (_physics != nullptr)
        _physics->RefreshObject(Owner());
}

void Collider::ShapeChanged() {
    if (_physics != nullptr && _slotId != NO_SLOT)
        _physics->RefreshObject(Owner());
}

} // namespace engine
