#include "game/scenes/MainController.h"

#include <algorithm>
#include <memory>

#include "engine/log/Log.h"
#include "game/core/GameConstants.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/GameSceneManager.h"
#include "game/services/Ads.h"
#include "game/services/FirebaseEventNames.h"
#include "game/services/FirebaseManager.h"
#include "game/services/FirebaseRemoteConfigHelper.h"
#include "game/services/RemoteConfigController.h"

namespace game {

void MainController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    if (_bootStarted)
        return;
    _bootStarted = true;
    StartCoroutine(BootSequence());
}

engine::Coroutine MainController::BootSequence() {
    // The saved progress, then the inventory, then the upgrades.
    SaveManager::LoadPlayerProgress();
    SaveManager::LoadPlayerInventory();
    SaveManager::LoadPlayerUpgrades();
    if (onRecordsLoaded)
        onRecordsLoaded();
    co_await engine::NextFrame();

    // Readiness is reported at once when known, else when the dependency check ends. The
    // callback is bound to this controller, so an answer after the splash is gone is dropped.
    FirebaseManager::CheckWaitForReady(FirebaseManager::ReadyCallback(this, &MainController::OnFirebaseReady));
    co_await engine::NextFrame();

    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
        FirebaseRemoteConfigHelper::FetchCallback(this, &MainController::OnFirebaseRemoteConfigReady));
    co_await engine::NextFrame();

    while (!_firebaseInitSuccess.has_value())
        co_await engine::NextFrame();
    if (!*_firebaseInitSuccess)
        engine::Log::Warning("Main: the analytics services are not usable; the game goes on without them");
    co_await engine::NextFrame();

    // The ads layer starts (remote ad values, the network, the splash ad) and the first level
    // waits for it; its start has time-outs of its own, so it always ends.
    auto adsReady = std::make_shared<bool>(false); // the answer may outlive the splash
    Ads::Initialize([adsReady](bool) { *adsReady = true; });
    while (!*adsReady)
        co_await engine::NextFrame();

    _loadingValue = LEVEL_LOADING_VALUE;
    _levelLoadStarted = true;
    GameSceneManager::LoadGamePlayScene();
}

void MainController::OnFirebaseReady(bool isReady) {
    FirebaseManager::LogEvent(FirebaseEventNames::Splash_Show);
    FirebaseManager::SetUserProperties("VersionCode", GameConstants::BUILD_VERSION_CODE);
    // A second dependency check reports again; the first answer decided the boot.
    if (!_firebaseInitSuccess.has_value())
        _firebaseInitSuccess = isReady;
}

void MainController::OnFirebaseRemoteConfigReady(bool success) {
    _firebaseRemoteConfigFetched = success;
    RemoteConfigController::AssignRemoteConfigParameters(success);
    GameConstants::STAGEDATA_PATH() = "LevelData2/StageData_Lv_";
}

void MainController::SetLoadingValue(float value) {
    _loadingValue = std::clamp(value, 0.0f, 1.0f);
    _displayed = _loadingValue;
    if (engine::ui::Image* bar = loadProgress.Get())
        bar->SetFillAmount(_displayed);
}

void MainController::Update() {
    if (_displayed >= 1.0f)
        return;
    _displayed = std::min(1.0f, _displayed + (_displayed < _loadingValue ? BAR_RISE_PER_FRAME : BAR_CREEP_PER_FRAME));
    if (engine::ui::Image* bar = loadProgress.Get())
        bar->SetFillAmount(_displayed);
}

} // namespace game
