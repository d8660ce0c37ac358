#pragma once
// The crowd's session in the running game: the play scene's player data, input, end-of-level
// flag, reward record and lose call.

#include "game/crowd/ICrowdSession.h"

namespace game {

/// Looks everything up on each call, so a scene that is being built or unloaded simply
/// answers null / false.
class PlaySceneCrowdSession : public ICrowdSession {
public:
    PlayerData* GetPlayerData() override;
    InputManager* GetInputManager() override;
    bool GetIfReachedEndLevel() override;
    RewardData* GetRewardData() override;
    void LoseLevel() override;
};

} // namespace game
