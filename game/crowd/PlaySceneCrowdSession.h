#pragma once
// The crowd's session in the running game: the play scene's player data, input, end-of-level
// flag, reward record and lose call.

#include "game/crowd/ICrowdSession.h"

namespace game {

/// Asks PlaySceneController::Instance() on each call, so while no play scene is loaded (being
/// built, unloaded) it simply answers null / false.
class PlaySceneCrowdSession : public ICrowdSession {
public:
    PlayerData* GetPlayerData() override;
    InputManager* GetInputManager() override;
    bool GetIfReachedEndLevel() override;
    RewardData* GetRewardData() override;
    void LoseLevel() override;
    float GetLevelLength() override;
};

} // namespace game
