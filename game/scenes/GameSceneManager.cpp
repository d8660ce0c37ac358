/*
 * Changes level in two stages: LoadGamePlayScene frees cached assets, stops the tweens and asks
 * Manager for the loading screen, then a coroutine saves the records, waits for that screen and
 * starts the background load of the gameplay scene. The coroutine runs on the manager object
 * because the scene that asked for the change is replaced on the way. A level set by PlayLevelNext
 * waits in its own slot until the background load takes it.
 */
#include "game/scenes/GameSceneManager.h"

#include <any>
#include <optional>

#include "engine/core/Coroutine.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/core/Singleton.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/LoadingController.h"
#include "game/scenes/Manager.h"
#include "game/scenes/ManagerObject.h"

namespace game {

namespace {

struct NextLevel : Singleton<NextLevel> {
    std::optional<int> level;
};

void ReportProgress(float progress) {
    if (LoadingController* loading = LoadingController::Instance())
        loading->SetLoadProgress(progress);
}

engine::Coroutine LoadBehindLoadingScreen(int minimumLoadTimeMilisec) {
    SaveManager::SavePlayerProgress();
    SaveManager::SavePlayerInventory();
    double waited = 0.0;
    // With a poll of 0.02 seconds and a limit of 5 seconds this gives up after about 250 looks.
    while (LoadingController::Instance() == nullptr) {
        if (waited >= GameSceneManager::LOADING_WAIT_LIMIT_SECONDS) {
            engine::Log::Error("The loading screen did not come up; loading the gameplay scene without it");
            break;
        }
        co_await engine::WaitForSecondsRealtime(GameSceneManager::LOADING_POLL_SECONDS);
        waited += GameSceneManager::LOADING_POLL_SECONDS;
    }
    std::any level;
    // Taking the level empties the slot, so it counts for one load; with an empty slot the scene
    // receives an empty std::any.
    if (std::optional<int>& next = NextLevel::Instance().level; next.has_value()) {
        level = *next;
        next.reset();
    }
    Manager::LoadAsync(
        GameSceneManager::GAMEPLAY_SCENE, level, [] { ReportProgress(1.0f); }, ReportProgress,
        minimumLoadTimeMilisec);
}

} // namespace

void GameSceneManager::PlayLevelNext(int level) { NextLevel::Instance().level = level; }

void GameSceneManager::LoadGamePlayScene(int minimumLoadTimeMilisec) {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr) {
        engine::Log::Error("LoadGamePlayScene was called while no engine is running");
        return;
    }
    runtime->GetResources().ClearCache();
    engine::Tweens::KillAll(false);
    if (!Manager::Load(LoadingController::SCENE_NAME)) {
        // Without a loading screen the level still loads, straight after the fade.
        SaveManager::SavePlayerProgress();
        SaveManager::SavePlayerInventory();
        Manager::Load(GAMEPLAY_SCENE);
        return;
    }
    if (ManagerObject* manager = Manager::Object())
        manager->StartCoroutine(LoadBehindLoadingScreen(minimumLoadTimeMilisec));
}

} // namespace game
