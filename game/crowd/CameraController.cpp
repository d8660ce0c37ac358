/*
 * Switches between the menu and gameplay shots by turning their objects on and off. Start turns
 * the gameplay shots off and subscribes to the level start, which swaps the menu shot for the
 * gameplay one. Start does not turn the menu shot on, so the scene has to supply it active.
 */
#include "game/crowd/CameraController.h"

#include "engine/core/GameObject.h"

namespace game {

void CameraController::Start() {
    for (const auto& camera : _gameplayCameras)
        if (auto* object = camera.Get())
            object->SetActive(false);
    // Kept in a member because OnDestroy has to hand the same callback back to unregister it.
    _transitionToGameplayCamCallBack =
        GameEventsManager::GamePlayCallback(this, &CameraController::OnLevelStarted);
    GameEventsManager::Instance().RegisterGamePlayEvent(GamePlayEvents::OnLevelStarted,
                                                        _transitionToGameplayCamCallBack);
    _registered = true;
}

void CameraController::OnDestroy() {
    // Skipped when Start never ran, since nothing was registered then.
    if (_registered)
        GameEventsManager::Instance().UnRegisterGamePlayEvent(GamePlayEvents::OnLevelStarted,
                                                              _transitionToGameplayCamCallBack);
    _registered = false;
}

void CameraController::OnLevelStarted(const std::any& /*data*/) {
    TransitionToGamePlayCam();
}

void CameraController::TransitionToGamePlayCam() {
    if (auto* menu = _menuCamera.Get())
        menu->SetActive(false);
    if (auto* gameplay = _gameplayCamera.Get())
        gameplay->SetActive(true);
}

void CameraController::TransitionToMainMenuCam() {
    if (auto* gameplay = _gameplayCamera.Get())
        gameplay->SetActive(false);
    if (auto* menu = _menuCamera.Get())
        menu->SetActive(true);
}

} // namespace game
