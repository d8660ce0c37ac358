/*
 * Forwards each of the crowd's questions to the current play scene, looked up anew on every call
 * so that no pointer to a scene outlives it here. Queries fall back to null, false or 0 without a
 * scene, while losing the level logs an error instead.
 */
#include "game/crowd/PlaySceneCrowdSession.h"

#include "engine/log/Log.h"
#include "game/level/PlaySceneController.h"

namespace game {

PlayerData* PlaySceneCrowdSession::GetPlayerData() {
    PlaySceneController* scene = PlaySceneController::Instance();
    return scene != nullptr ? scene->GetPlayerData() : nullptr;
}

InputManager* PlaySceneCrowdSession::GetInputManager() {
    PlaySceneController* scene = PlaySceneController::Instance();
    return scene != nullptr ? scene->GetInputManager() : nullptr;
}

bool PlaySceneCrowdSession::GetIfReachedEndLevel() {
    PlaySceneController* scene = PlaySceneController::Instance();
    return scene != nullptr && scene->GetIfReachedEndLevel();
}

RewardData* PlaySceneCrowdSession::GetRewardData() {
    PlaySceneController* scene = PlaySceneController::Instance();
    // This is the address of the scene's own record, not a copy, so writes through it reach the
    // scene.
    return scene != nullptr ? &scene->GetRewardData() : nullptr;
}

float PlaySceneCrowdSession::GetLevelLength() {
    PlaySceneController* scene = PlaySceneController::Instance();
    // Either the scene or its level maker may be absent, and both cases end as length 0.
    LevelMaker* maker = scene != nullptr ? scene->GetLevelMakerController() : nullptr;
    return maker != nullptr ? maker->GetLevelLength() : 0.0f;
}

void PlaySceneCrowdSession::LoseLevel() {
    PlaySceneController* scene = PlaySceneController::Instance();
    // A lost level has no return value to show that it failed, so the log is the only sign.
    if (scene == nullptr) {
        engine::Log::Error("Crowd: the crowd died but no play scene is loaded to lose the level");
        return;
    }
    scene->LoseLevel();
}

} // namespace game
