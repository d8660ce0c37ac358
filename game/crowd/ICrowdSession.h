#pragma once
// What the crowd asks of the play session it runs in: the player's data, the finger input,
// whether the level's end was reached, and the lose call.

namespace game {

class InputManager;
class PlayerData;
struct RewardData;

/// The play scene implements the real one (PlaySceneCrowdSession); tests give their own.
/// Every member may answer null / false when the session has no such part yet.
class ICrowdSession {
public:
    virtual ~ICrowdSession() = default;
    virtual PlayerData* GetPlayerData() = 0;
    virtual InputManager* GetInputManager() = 0;
    virtual bool GetIfReachedEndLevel() = 0;
    virtual RewardData* GetRewardData() = 0;
    virtual void LoseLevel() = 0;
    /// World units of road from the origin along +z up to the ending; 0 when there is no level.
    virtual float GetLevelLength() { return 0.0f; }
};

} // namespace game
