#pragma once
// Base of every level ending: it receives the level's stage data when the level maker places
// it, and starts and finishes the ending once each.

#include "engine/core/Component.h"
#include "game/level/StageData.h"

namespace game {

/// The level maker finds this component on the ending template's root and calls SetUpData right
/// after placing the copy. Derived endings (stairs, boss) override the virtual steps.
class AbstractEndLevelController : public engine::Component {
public:
    /// Keeps a copy of the level's description.
    virtual void SetUpData(const StageData& stageData) { _stageData = stageData; }
    /// The ending has done its work.
    virtual void FinishEndLevel() { _isEndLevelEnded = true; }

    const StageData& GetStageData() const { return _stageData; }
    bool IsEndLevelStarted() const { return _isEndLevelStarted; }
    bool IsEndLevelEnded() const { return _isEndLevelEnded; }

    /// Only the crowd's own body (tagged GameConstants::PLAYER_TAG) starts the ending.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    AbstractEndLevelController() = default;

    /// The crowd has reached the ending. The base, the first time only, marks the start and
    /// tells the play session (PlayerReachEndLevel).
    virtual void StartEndLevel();

    bool _isEndLevelStarted = false;
    bool _isEndLevelEnded = false;
    StageData _stageData;
};

} // namespace game
