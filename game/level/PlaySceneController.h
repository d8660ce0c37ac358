#pragma once
// The gameplay scene's controller: builds one level, starts it on the first touch and ends it
// exactly once, as a win or a loss, by opening the result screen over itself.

#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Coroutine.h"
#include "game/core/RuntimeInstance.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/InputManager.h"
#include "game/level/LevelMaker.h"
#include "game/level/RewardData.h"
#include "game/level/SessionData.h"
#include "game/progression/PlayerData.h"
#include "game/scenes/Controller.h"

namespace game {

class PlaySceneController : public Controller {
public:
    static constexpr const char* GAMEPLAY_SCENE = "GamePlayScene";

    /// The live controller while its scene is loaded; null otherwise.
    static PlaySceneController* Instance() { return RuntimeInstance<PlaySceneController>::Get(); }

    // References to other components of the scene, set by the scene's builder.
    engine::Ref<LevelMaker> _levelMaker;
    engine::Ref<InputManager> _inputManager;
    engine::Ref<PlayerData> _playerData;
    /// The crowd's brain.
    engine::Ref<IPlayerCrowd> _characterController;

    std::string SceneName() const override { return GAMEPLAY_SCENE; }
    /// Activation: publishes the instance, builds the level (a boxed int in `data` picks the
    /// level as given; otherwise the saved level, looped past the last authored one).
    void OnActive(const std::any& data) override;
    void Update() override;

    /// The crowd entered the ending's trigger (called once by the ending).
    void PlayerReachEndLevel();
    /// The crowd ran out of stickmen before the ending.
    void LoseLevel();
    /// The ending reports a win with this controller's reward data.
    void WinLevel(RewardData& rewardData);

    bool IsHorror() const { return _isHorror; }
    void SetIsHorror(bool horror) { _isHorror = horror; }

    IPlayerCrowd* GetCharacterController() const { return _characterController.Get(); }
    LevelMaker* GetLevelMakerController() const { return _levelMaker.Get(); }
    InputManager* GetInputManager() const { return _inputManager.Get(); }
    PlayerData* GetPlayerData() const { return _playerData.Get(); }
    SessionData& GetSessionData() { return _sessionData; }
    RewardData& GetRewardData() { return _rewardData; }
    bool GetIfReachedEndLevel() const { return _isReachedEndLevel; }
    bool IsLevelStarted() const { return _isLevelStarted; }
    bool IsLevelEnded() const { return _isLevelEnded; }
    /// The level actually built (after the loop mapping).
    int BuiltLevel() const { return _builtLevel; }

private:
    void StartLevel();
    engine::Coroutine ShowBannerSequence();
    int SessionCount() const;

    bool _isLevelStarted = false;
    bool _isReachedEndLevel = false;
    bool _isLevelEnded = false;
    bool _isHorror = false;
    int _builtLevel = 0;
    SessionData _sessionData;
    RewardData _rewardData;
};

} // namespace game
