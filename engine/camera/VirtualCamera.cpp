/*
 * Places a shot for the current frame and reports it as a CameraState. OnEnable takes a fresh
 * stamp and clears _hasPose before registering, so the next UpdateShot lands on the follow point
 * undamped; later updates close in gradually when followDamping is positive.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/Runtime.h"

namespace engine {

CameraState VirtualCamera::State() const {
    const Transform& t = GetTransform();
    return {t.Position(), t.Rotation(), fieldOfView};
}

void VirtualCamera::UpdateShot(float dt) {
    Transform& t = GetTransform();
    if (GameObject* target = follow.Get()) {
        const Transform& tt = target->GetTransform();
        glm::vec3 goal = tt.Position() + (offsetInTargetSpace ? tt.Rotation() * followOffset : followOffset);
        // With followDamping 0.5 and dt 0.5, k is 1 - e^-1, about 0.63; with dt 0 it is 0 and the
        // shot stays put.
        if (followDamping > 0.0f && _hasPose) {
            // Exponential approach: frame-rate independent, never overshoots.
            float k = 1.0f - std::exp(-std::max(dt, 0.0f) / followDamping);
            t.SetPosition(glm::mix(t.Position(), goal, k));
        } else {
            t.SetPosition(goal);
        }
    }
    // Set even without a follow target, so one assigned later is approached with damping.
    _hasPose = true;
    if (GameObject* target = lookAt.Get()) {
        // Measured after the move above, so the shot faces the target from its new position.
        glm::vec3 dir = target->GetTransform().Position() + lookAtOffset - t.Position();
        float len = glm::length(dir);
        // Looking straight up or down has no heading; keep the last rotation then.
        if (len > 1e-5f && std::abs(dir.y / len) < 0.9999f)
            t.SetRotation(glm::quatLookAtLH(dir / len, glm::vec3(0, 1, 0)));
    }
}

void VirtualCamera::OnEnable() {
    CameraSystem& system = CameraSystem::Of(GetRuntime());
    _activationStamp = system.NextActivationStamp();
    _hasPose = false;
    system.Register(this);
}

void VirtualCamera::OnDisable() {
    // Looks the system up without adding it, so disabling a shot never creates one.
    if (auto* system = GetRuntime().GetSystem<CameraSystem>())
        system->Unregister(this);
}

} // namespace engine
