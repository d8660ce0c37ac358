#pragma once
// A hazard on the road placed from the level's data: its model slides back and forth between
// two points, spins about the vertical axis, or plays a start/stop animation in a loop. The
// deadly parts (ObstacleColliderController) kill the stickmen that touch them.

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/IStageObject.h"
#include "game/track/ObstacleSaveData.h"

namespace game {

class ObstacleAnimator;

class ObstacleController : public engine::Component, public IStageObject {
public:
    // Set by the template.
    std::string _objectID;
    /// The moving part; the spin and the slide act on it, the model sets hang under it.
    engine::Ref<engine::GameObject> _model;
    /// Seconds before the first slide when the record asks for no delay of its own.
    float _delayTime = 0.0f;
    /// The record the template starts from (missing members of a level's record keep these).
    ObstacleSaveData _customParameters;

    /// First activation: refreshes the record from the placement, shows the remote model set,
    /// and sets the motion up again.
    void Start() override;
    /// The spin: |speed| x 90 degrees per second about the model's local vertical axis.
    void Update() override;

    void ImportData(const std::string& data) override;
    void ExportData(std::optional<std::string>& id, std::optional<std::string>& data) override;

    /// Copies the world position and rotation and the local scale into the record.
    void SetDataSaveInfo();
    /// Places the obstacle from the record, then (re)starts the slide after the delay, the spin
    /// and the animation loop.
    void SetUp();
    /// Rebuilds the slide: pause StopTime / 2, slide over MoveTime, pause StopTime / 2, played
    /// back and forth forever. Equal end points or a move time of zero or less: the model stays
    /// at the start point.
    void MoveObstacle();
    /// Spin from the record's speed; animated obstacles never spin.
    void RotateObstacle();
    /// Animated obstacles: "start", wait TimeWaitAfterAction + 0.5 s, "stop", wait
    /// TimeBetweenAction + 0.5 s, forever.
    void DoObstacleAnimation();

    /// Seconds of one full turn at `speed` (4 / |speed|); 0 for no spin.
    static float FullTurnSeconds(float speed);

    const ObstacleSaveData& GetSaveData() const { return _customParameters; }
    float GetRotationSpeed() const { return _rotationSpeed; }
    ObstacleAnimator* GetAnimator() const { return _obstacleAnimator.Get(); }
    /// The model's spin angle about its vertical axis, degrees (unbounded).
    float GetSpinAngle() const { return _spinAngle; }

private:
    float FirstMoveDelay() const;

    glm::vec3 _startMoveTarget{0.0f};
    glm::vec3 _endMoveTarget{0.0f};
    float _moveTime = 0.0f;
    float _stopTime = 0.0f;
    float _rotationSpeed = 0.0f;
    float _timeBetweemAction = 0.0f;
    float _timeWaitAfterAction = 0.0f;
    float _spinAngle = 0.0f;
    engine::Ref<ObstacleAnimator> _obstacleAnimator;
    engine::TweenHandle _moveDelay;
    engine::SequenceHandle _moveSequence;
    engine::SequenceHandle _animationSequence;
};

} // namespace game
