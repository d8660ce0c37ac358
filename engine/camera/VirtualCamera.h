#pragma once
// A camera shot: where a camera would stand and look. The brain on the real camera picks one.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

/// A shot is a candidate while the component is enabled and its object active; the
/// CameraBrain shows the candidate with the highest priority, and among equals the one that
/// became active last. Each frame after LateUpdate (CameraSystem) the shot updates its own
/// transform: with a follow target it stands at the target's position plus `followOffset`
/// (in world axes, or in the target's axes with `offsetInTargetSpace`); with a look-at target
/// it turns to face it. Without targets its transform is the shot, as placed.
class VirtualCamera : public Component {
public:
    Ref<GameObject> follow;
    glm::vec3 followOffset{0.0f, 0.0f, 0.0f}; ///< world units
    bool offsetInTargetSpace = false;
    /// Seconds of game time the shot takes to close most (63%) of a gap to its follow point;
    /// 0 follows exactly.
    float followDamping = 0.0f;
    Ref<GameObject> lookAt;
    glm::vec3 lookAtOffset{0.0f}; ///< added to the look-at target's position, world axes
    float fieldOfView = 60.0f;    ///< vertical, degrees
    int priority = 10;

    /// The shot as it stands now (its transform and field of view).
    CameraState State() const;
    /// Order in which shots became active; larger is more recent.
    uint64_t ActivationStamp() const { return _activationStamp; }

    /// Moves the shot to its targets; CameraSystem calls it once per frame with scaled time.
    void UpdateShot(float dt);
    /// Jumps to the follow point on the next update even with damping (after a teleport).
    void SnapNextUpdate() { _hasPose = false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _activationStamp = 0;
    bool _hasPose = false;
};

} // namespace engine
