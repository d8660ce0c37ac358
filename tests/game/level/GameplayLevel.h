#pragma once
// The set-up of scenario tests that play one real level: a runtime with the game's systems and
// content, its saves in memory, the saved level set, and the gameplay scene opened on it.

#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"

namespace gameplay_test {

/// Set up on construction; Open loads the gameplay scene (listeners that must hear the level's
/// events register between the two). The store outlives the runtime that writes to it.
class GameplayLevel {
public:
    explicit GameplayLevel(int level) {
        game::InstallGameSystems(rt);
        game::RegisterGameContent(rt);
        game::SaveManager::SetStore(&store);
        game::Manager::SetSceneFadeDuration(0.0f);
        game::SaveManager::PlayerProgressData().UnlockedLevel = level;
    }
    ~GameplayLevel() { game::SaveManager::SetStore(nullptr); }
    GameplayLevel(const GameplayLevel&) = delete;
    GameplayLevel& operator=(const GameplayLevel&) = delete;

    /// Loads the gameplay scene and runs its first frames, which build the level; the level's
    /// session, or null when the scene did not open.
    game::PlaySceneController* Open(int frames = 5) {
        if (!game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE))
            return nullptr;
        rt.RunFrames(frames);
        return game::PlaySceneController::Instance();
    }

    engine::MemorySettingsStore store;
    engine::Runtime rt{game::GameRuntimeOptions()};
};

} // namespace gameplay_test
