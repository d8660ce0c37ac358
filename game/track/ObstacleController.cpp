/*
 * Drives an obstacle from its level record. SetUp puts the record's placement on the transform,
 * looks for an animator under the model, then hands over to the slide, the spin and the animation
 * loop. The slide and the animation run as tween sequences kept in handles, while the spin is
 * advanced by Update. Both Start and ImportData end in SetUp, so it has to bear being run again
 * while earlier motion is still going. An animator rules out the spin but not the slide.
 */
#include "game/track/ObstacleController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/tween/Tweens.h"
#include "game/track/ObstacleAnimator.h"
#include "game/track/ObstacleModelController.h"
#include "game/track/TrackRecord.h"

namespace game {

namespace {

// A time the level gives as negative means none at all.
float NonNegative(float seconds) {
    return std::max(seconds, 0.0f);
}

} // namespace

void ObstacleController::Start() {
    // SetUp writes the record's placement back to the transform, so the current one is captured
    // first; otherwise the obstacle would jump to whatever placement the record held.
    SetDataSaveInfo();
    // The sets are switched before SetUp searches under the model for an animator, so that search
    // sees the final choice.
    if (engine::GameObject* model = _model.Get())
        if (auto* sets = model->GetComponent<ObstacleModelController>())
            sets->SetUpModel();
    SetUp();
}

void ObstacleController::Update() {
    engine::GameObject* model = _model.Get();
    // The speed alone does not tell whether to spin: RotateObstacle stores the record's speed for
    // animated obstacles too, hence the separate animator test.
    if (model == nullptr || _rotationSpeed == 0.0f || _obstacleAnimator.Get() != nullptr)
        return;
    // At speed 2 a frame of 0.02 s adds 2 * 90 * 0.02 = 3.6 degrees; a negative speed turns the
    // other way.
    _spinAngle += _rotationSpeed * 90.0f * GetRuntime().GetTime().DeltaTime();
    // The rotation is rebuilt from the total angle, so no error builds up in the quaternion. fmod
    // keeps the sign: 450 becomes 90 and -450 becomes -90, the same poses.
    model->GetTransform().SetLocalRotation(
        glm::angleAxis(glm::radians(std::fmod(_spinAngle, 360.0f)), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void ObstacleController::ImportData(const std::string& data) {
    ImportTrackRecord(data, _customParameters, _objectID);
    SetUp();
}

void ObstacleController::ExportData(std::optional<std::string>& id, std::optional<std::string>& data) {
    id = _objectID;
    // Picks up any move, turn or resize made since the last capture; the motion members are
    // written as the record holds them.
    SetDataSaveInfo();
    data = engine::WriteJsonText(_customParameters);
}

// Reads the same three quantities that SetUp writes (world position, world rotation, local scale).
// The two must stay matched, or capturing and applying would shift the obstacle.
void ObstacleController::SetDataSaveInfo() {
    engine::Transform& t = GetTransform();
    _customParameters.Postion = t.Position();
    _customParameters.Rotation = t.Rotation();
    _customParameters.Scale = t.LocalScale();
}

void ObstacleController::SetUp() {
    engine::Transform& t = GetTransform();
    t.SetPosition(_customParameters.Postion);
    t.SetRotation(_customParameters.Rotation);
    t.SetLocalScale(_customParameters.Scale);
    engine::GameObject* model = _model.Get();
    // Looked up again on each run, and ahead of RotateObstacle and DoObstacleAnimation, which both
    // branch on it.
    _obstacleAnimator = model != nullptr ? model->GetComponentInChildren<ObstacleAnimator>() : nullptr;
    if (model != nullptr)
        model->GetTransform().SetLocalPosition(_startMoveTarget);
    _startMoveTarget = _customParameters.StartMoveTarget;
    _endMoveTarget = _customParameters.EndMoveTarget;
    _moveTime = _customParameters.MoveTime;
    _stopTime = _customParameters.StopTime;
    _rotationSpeed = _customParameters.RotationSpeed;
    _timeBetweemAction = _customParameters.TimeBetweenAction;
    _timeWaitAfterAction = _customParameters.TimeWaitAfterAction;

    // A new record may arrive while the first slide is still waiting; without this the old call
    // would also fire and restart the slide at the wrong moment.
    _moveDelay.Kill();
    const float delay = FirstMoveDelay();
    if (delay > 0.0f) {
        // The callback runs later, so it holds a reference and checks it on firing instead of
        // relying on a raw pointer to this component.
        engine::Ref<ObstacleController> self(this);
        _moveDelay = engine::Tweens::DelayedCall(delay, [self] {
                         if (ObstacleController* obstacle = self.Get())
                             obstacle->MoveObstacle();
                     }).SetTarget(static_cast<const engine::Object*>(this));
    } else {
        MoveObstacle();
    }
    RotateObstacle();
    DoObstacleAnimation();
}

float ObstacleController::FirstMoveDelay() const {
    // A level may stagger its obstacles with the record's delay; otherwise the template's.
    const float own = _customParameters.DelayTime;
    // A record delay of 2 beats a template delay of 1; a record delay of 0 or less falls back to
    // 1. If the template's is negative as well the result is 0, and SetUp starts the slide at
    // once.
    return NonNegative(own > 0.0f ? own : _delayTime);
}

void ObstacleController::MoveObstacle() {
    _startMoveTarget = _customParameters.StartMoveTarget;
    _endMoveTarget = _customParameters.EndMoveTarget;
    _moveTime = _customParameters.MoveTime;
    _stopTime = _customParameters.StopTime;
    // Stopped ahead of the early returns below, so a record that asks for no slide also ends the
    // one already running.
    _moveSequence.Kill();
    engine::GameObject* model = _model.Get();
    if (model == nullptr)
        return;
    engine::Transform& mt = model->GetTransform();
    mt.SetLocalPosition(_startMoveTarget);
    const glm::vec3 d = _endMoveTarget - _startMoveTarget;
    // Compares the squared distance, so points closer than 0.00001 units count as equal. The
    // negated test on the time also catches NaN.
    if (glm::dot(d, d) < 1e-10f || !(_moveTime > 0.0f))
        return;
    // Each pass carries half the pause at both ends, and the yoyo joins the halves of neighbouring
    // passes. With StopTime 1 and MoveTime 2 a pass lasts 0.5 + 2 + 0.5 = 3 s and the model rests
    // 1 s at each end, except for the very first rest, which is 0.5 s.
    const float halfStop = 0.5f * NonNegative(_stopTime);
    _moveSequence = engine::Tweens::Sequence();
    _moveSequence.AppendInterval(halfStop)
        .Append(engine::Tweens::DOLocalMove(mt, _endMoveTarget, _moveTime))
        .AppendInterval(halfStop);
    _moveSequence.SetLoops(-1, engine::LoopType::Yoyo);
}

void ObstacleController::RotateObstacle() {
    _rotationSpeed = _customParameters.RotationSpeed;
    if (_obstacleAnimator.Get() != nullptr)
        return;
    engine::GameObject* model = _model.Get();
    if (model == nullptr)
        return;
    // The pose and the angle are reset together; if only one were, the next Update would make the
    // model jump.
    model->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _spinAngle = 0.0f;
}

void ObstacleController::DoObstacleAnimation() {
    _timeBetweemAction = _customParameters.TimeBetweenAction;
    _timeWaitAfterAction = _customParameters.TimeWaitAfterAction;
    if (_obstacleAnimator.Get() == nullptr)
        return;
    _animationSequence.Kill();
    engine::Ref<ObstacleAnimator> animator = _obstacleAnimator;
    _animationSequence = engine::Tweens::Sequence();
    // With TimeWaitAfterAction 1 and TimeBetweenAction 2, "start" fires at 0 s, "stop" at 1.5 s
    // and the loop begins again at 4 s. The added half seconds keep a loop at least 1 s long even
    // when both times are zero or negative.
    _animationSequence
        .AppendCallback([animator] {
            if (ObstacleAnimator* a = animator.Get())
                a->SetTrigger("start");
        })
        .AppendInterval(NonNegative(_timeWaitAfterAction) + 0.5f)
        .AppendCallback([animator] {
            if (ObstacleAnimator* a = animator.Get())
                a->SetTrigger("stop");
        })
        .AppendInterval(NonNegative(_timeBetweemAction) + 0.5f);
    _animationSequence.SetLoops(-1, engine::LoopType::Restart);
    _animationSequence.SetTarget(static_cast<const engine::Object*>(this));
}

float ObstacleController::FullTurnSeconds(float speed) {
    // Follows from the 90 degrees per second in Update: 360 / (90 * |speed|). Speed -0.5 gives 8
    // s; zero is handled apart to avoid the division. Keep both in step.
    return speed == 0.0f ? 0.0f : 4.0f / std::abs(speed);
}

} // namespace game
