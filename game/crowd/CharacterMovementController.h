#pragma once
// Runs the crowd down the road and steers it: the path follower's speed, a sideways steering
// target within a limit, the group chasing that target, and the camera's follow target.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class PathFollower;
} // namespace engine

namespace game {

class CharacterController;
class InputManager;

/// On the crowd root. The three children it moves live in the root's local space, so x is the
/// sideways offset from the road's centre line. Every frame: steer, chase, place the camera
/// target (in that order).
class CharacterMovementController : public engine::Component {
public:
    // --- Template values ----------------------------------------------------------------
    engine::Ref<engine::GameObject> _stickmanMoveTarget; ///< the steering target
    engine::Ref<engine::GameObject> _stickmanParent;     ///< carries the group visual and bodies
    engine::Ref<engine::GameObject> _cameraTarget;       ///< what the gameplay cameras follow
    /// World units of sideways travel per unit of input (tenths of the screen width).
    float _moveHorizontalSpeed = 1.0f;
    /// Follow speed while running, world units per second.
    float _moveForwardSpeed = 10.0f;
    /// Where the camera target heads during a fight (its x is replaced).
    glm::vec3 _camFightPos{0.0f, 0.0f, 5.0f};

    /// Most the bodies' parent moves towards the steering target, world units per second.
    static constexpr float CHASE_SPEED = 40.0f;
    /// Most the camera target moves per second.
    static constexpr float CAMERA_TARGET_SPEED = 13.0f;
    static constexpr float MIN_HORIZONTAL_LIMIT = 1.5f;
    static constexpr float MAX_HORIZONTAL_LIMIT = 5.0f;
    /// Road beyond the level's length the crowd may still run on: the ending stops it there.
    static constexpr float ENDING_RUNWAY = 200.0f;
    /// Seconds a change of the sideways limit takes.
    static constexpr float LIMIT_TWEEN_SECONDS = 0.3f;

    void Start() override;
    void Update() override;

    void StartMoveForward();
    void StopMoveForward();
    /// Creeps forward at 0.5 with steering off while the bodies fight.
    void MoveGroupToEnemyTarget(engine::GameObject* target);
    void ChangeGroupSpeed(float speed);
    /// Clamps `limit` to [1.5, 5] and tweens the current limit to it over 0.3 s.
    void SetHorizontalMoveLimit(float limit);
    void UpdateHorizontalMoveLimit(float limit) { _horizontalMoveLimit = limit; }
    void MoveCameraToFightPos(bool isFighting) { _isFighting = isFighting; }

    float GetHorizontalMoveLimit() const { return _horizontalMoveLimit; }
    bool GetIsMovable() const { return _isMovable; }
    bool GetIsFighting() const { return _isFighting; }
    engine::PathFollower* GetSplineFollower() const;
    /// The input the crowd steers by; taken from the session when first needed.
    void SetInputManager(InputManager* input);

private:
    void MoveHorizontally();
    void MoveStickmanToTarget(float dt);
    void MoveCameraTargetToPos(float dt);
    void SetFollowSpeed(float speed);
    /// Without a path of its own the crowd runs the level's straight road.
    void GiveRunwayIfNone();

    engine::Ref<CharacterController> _characterController;
    engine::Ref<engine::PathFollower> _splineFollower;
    engine::Ref<InputManager> _inputManager;
    float _horizontalMoveLimit = MAX_HORIZONTAL_LIMIT;
    bool _isMovable = false;
    glm::vec3 _stickmanCenterPos{0.0f};
    glm::vec3 _camTargetPos{0.0f};
    float _moveCamDistance = 0.0f;
    bool _isFighting = false;
};

} // namespace game
