/*
 * Moves the crowd in two independent ways: a path follower carries the root along the road, while
 * steering shifts children sideways in the root's local space. Input moves a steering target, the
 * bodies' parent chases it at a capped speed, and the camera target follows the parent's offset.
 * One flag switches steering and chasing on or off, while the follow speed is set separately and
 * the camera target keeps moving either way. The sideways limit, tweened as the crowd's size
 * changes, bounds the steering and decides when the camera drifts.
 */
#include "game/crowd/CharacterMovementController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/ICrowdSession.h"
#include "game/level/InputManager.h"

namespace game {

using engine::GameObject;

namespace {

// A straight-line step from `from` towards `to` of at most `maxStep`, stopping exactly on it.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    // Covers both arrival and a zero distance, which would otherwise divide by zero below. With a
    // step of 1, going from x = 0 to x = 3 gives 1, then 2, then exactly 3.
    if (distance <= maxStep || distance == 0.0f)
        return to;
    return from + delta / distance * maxStep;
}

} // namespace

engine::PathFollower* CharacterMovementController::GetSplineFollower() const {
    return _splineFollower.Get();
}

void CharacterMovementController::SetInputManager(InputManager* input) {
    _inputManager = input;
}

void CharacterMovementController::Start() {
    _characterController = Owner().GetComponent<CharacterController>();
    _splineFollower = Owner().GetComponent<engine::PathFollower>();
    // An input given earlier through SetInputManager is kept; the session's is just the fallback.
    if (!_inputManager) {
        if (auto* character = _characterController.Get(); character != nullptr && character->GetSession())
            _inputManager = character->GetSession()->GetInputManager();
    }
    // Steering works from the start, before the crowd runs: no follow speed is set here, so that
    // waits for StartMoveForward.
    _isMovable = true;
    GiveRunwayIfNone();
}

void CharacterMovementController::GiveRunwayIfNone() {
    engine::PathFollower* follower = _splineFollower.Get();
    CharacterController* character = _characterController.Get();
    if (follower == nullptr || follower->GetPath() || character == nullptr ||
        character->GetSession() == nullptr)
        return;
    // The road runs straight along +z from the crowd's start; the ending's trigger stops the run.
    const float length = character->GetSession()->GetLevelLength();
    // A level without a length gets no road, and the follower stays without a path.
    if (length <= 0.0f)
        return;
    follower->SetPath(std::make_shared<engine::Path>(
                          engine::Path::Line(Owner().GetTransform().Position(), length + ENDING_RUNWAY)),
                      0.0f);
}

void CharacterMovementController::Update() {
    const float dt = GetRuntime().GetTime().DeltaTime();
    // The order matters: the chase reads the target just steered, and the camera reads the parent
    // just moved. Swapping them would make each lag a frame behind.
    MoveHorizontally();
    MoveStickmanToTarget(dt);
    MoveCameraTargetToPos(dt);
}

void CharacterMovementController::MoveHorizontally() {
    if (!_isMovable)
        return;
    if (!_inputManager) {
        // The session may build its input after the crowd; ask again until it has one.
        if (auto* character = _characterController.Get(); character != nullptr && character->GetSession())
            _inputManager = character->GetSession()->GetInputManager();
    }
    InputManager* input = _inputManager.Get();
    GameObject* target = _stickmanMoveTarget.Get();
    if (input == nullptr || target == nullptr)
        return;
    float x = target->GetTransform().LocalPosition().x;
    if (input->GetIfFingerTouching())
        x += input->GetHorizontalInputValue() * _moveHorizontalSpeed;
    // Clamped even without a touch, so a shrinking limit pulls the target inwards while no finger
    // is down. std::clamp needs a limit that is not negative, which the 1.5 minimum in
    // SetHorizontalMoveLimit provides.
    x = std::clamp(x, -_horizontalMoveLimit, _horizontalMoveLimit);
    target->GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
}

void CharacterMovementController::MoveStickmanToTarget(float dt) {
    if (!_isMovable)
        return;
    GameObject* parent = _stickmanParent.Get();
    GameObject* target = _stickmanMoveTarget.Get();
    if (parent == nullptr || target == nullptr)
        return;
    engine::Transform& t = parent->GetTransform();
    // At 60 frames per second a step is at most 40 / 60, about 0.67 units, so a fast swipe is
    // followed over several frames.
    t.SetLocalPosition(
        MoveTowards(t.LocalPosition(), target->GetTransform().LocalPosition(), CHASE_SPEED * dt));
}

void CharacterMovementController::MoveCameraTargetToPos(float dt) {
    GameObject* parent = _stickmanParent.Get();
    GameObject* camera = _cameraTarget.Get();
    if (parent == nullptr || camera == nullptr)
        return;
    _camTargetPos = _isFighting ? _camFightPos : glm::vec3(0.0f);
    _stickmanCenterPos = parent->GetTransform().LocalPosition();
    // With a limit of 5 the drift starts at 4: a group at x = 4.5 gives a camera x of 0.5, one at
    // -4.5 gives -0.5, and one at 3 gives 0.
    _moveCamDistance = _horizontalMoveLimit - 1.0f;
    const float c = _stickmanCenterPos.x;
    // The camera drifts sideways only over the last unit of travel before the limit.
    _camTargetPos.x = std::fabs(c) > _moveCamDistance ? c - std::copysign(_moveCamDistance, c) : 0.0f;
    engine::Transform& t = camera->GetTransform();
    t.SetLocalPosition(MoveTowards(t.LocalPosition(), _camTargetPos, CAMERA_TARGET_SPEED * dt));
}

void CharacterMovementController::SetFollowSpeed(float speed) {
    // Looked up here as well as in Start, so a speed set before Start has run still reaches the
    // follower.
    if (!_splineFollower)
        _splineFollower = Owner().GetComponent<engine::PathFollower>();
    if (auto* follower = _splineFollower.Get())
        follower->SetSpeed(speed);
}

void CharacterMovementController::StartMoveForward() {
    _isMovable = true;
    SetFollowSpeed(_moveForwardSpeed);
}

void CharacterMovementController::StopMoveForward() {
    // Also freezes the chase, so the bodies' parent stays at the sideways offset it had.
    _isMovable = false;
    SetFollowSpeed(0.0f);
}

// Does not read its argument: the crowd keeps creeping along its path rather than turning to the
// enemy. StartMoveForward brings back both steering and full speed.
void CharacterMovementController::MoveGroupToEnemyTarget(engine::GameObject* /*target*/) {
    _isMovable = false;
    SetFollowSpeed(0.5f);
}

void CharacterMovementController::ChangeGroupSpeed(float speed) {
    SetFollowSpeed(speed);
}

void CharacterMovementController::SetHorizontalMoveLimit(float limit) {
    // std::clamp would let NaN through, and it would then spread into the positions. Infinity
    // takes the minimum here too.
    if (!std::isfinite(limit))
        limit = MIN_HORIZONTAL_LIMIT;
    // By the formula of CharacterController::HorizontalLimitFor, 100 stickmen give about 2.68,
    // which passes unchanged; 1 gives about 5.22 and is cut to 5, and 400 give about -0.14 and are
    // raised to 1.5.
    const float clamped = std::clamp(limit, MIN_HORIZONTAL_LIMIT, MAX_HORIZONTAL_LIMIT);
    // Earlier tweens are left running: the newest one simply writes last.
    engine::Tweens::Float(_horizontalMoveLimit, clamped, LIMIT_TWEEN_SECONDS, [this](float value) {
        // Easing the limit lets the clamp in MoveHorizontally push an outlying crowd inwards
        // gradually instead of in one jump.
        UpdateHorizontalMoveLimit(value);
    }).SetTarget(this);
}

} // namespace game
