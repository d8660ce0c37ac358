#include "game/crowd/PlaySceneCrowdSession.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/crowd/InputManager.h"
#include "game/progression/PlayerData.h"

namespace game {

namespace {

template <class T>
T* FindInWorld() {
    engine::Runtime* rt = engine::Runtime::Current();
    return rt != nullptr ? rt->GetWorld().FindObjectOfType<T>() : nullptr;
}

} // namespace

PlayerData* PlaySceneCrowdSession::GetPlayerData() {
    return FindInWorld<PlayerData>();
}

InputManager* PlaySceneCrowdSession::GetInputManager() {
    return FindInWorld<InputManager>();
}

bool PlaySceneCrowdSession::GetIfReachedEndLevel() {
    return false;
}

RewardData* PlaySceneCrowdSession::GetRewardData() {
    return nullptr;
}

void PlaySceneCrowdSession::LoseLevel() {
    engine::Log::Error("Crowd: the crowd died but there is no play scene to lose the level");
}

} // namespace game
