/*
 * Keeps one overlay state current and passes each update on to it. Start shows the menu's object,
 * hides the HUD's and enters the menu state; the level start event later turns the HUD on and
 * swaps the states. Every swap goes through ChangeState, which exits the old state before it
 * enters the new one.
 */
#include "game/screens/PlaySceneUIController.h"

#include "game/core/GameEventsManager.h"

namespace game {

void PlaySceneUIController::Start() {
    if (AbstractPlaySceneUIState* menu = _mainMenuState.Get())
        menu->Owner().SetActive(true);
    if (AbstractPlaySceneUIState* hud = _gamePlayState.Get())
        hud->Owner().SetActive(false);
    ChangeState(_mainMenuState.Get());
    GameEventsManager::Instance().RegisterGamePlayEvent(
        GamePlayEvents::OnLevelStarted,
        GameEventsManager::GamePlayCallback(this, &PlaySceneUIController::OnLevelStarted));
    _registered = true;
}

void PlaySceneUIController::OnLevelStarted(const std::any&) {
    if (AbstractPlaySceneUIState* hud = _gamePlayState.Get())
        hud->Owner().SetActive(true);
    ChangeState(_gamePlayState.Get());
}

// A null or already current target changes nothing, so a repeated start event does not enter the
// HUD twice.
void PlaySceneUIController::ChangeState(AbstractPlaySceneUIState* next) {
    if (next == nullptr || next == _currentState.Get())
        return;
    if (AbstractPlaySceneUIState* current = _currentState.Get())
        current->ExitState();
    // Set before EnterState, so CurrentState already gives the new state while it enters.
    _currentState = next;
    next->EnterState();
}

void PlaySceneUIController::Update() {
    if (AbstractPlaySceneUIState* current = _currentState.Get())
        current->DoActionUpdate();
}

void PlaySceneUIController::OnDestroy() {
    // Destruction can come before Start has run, so only a registration that was made is taken
    // back.
    if (_registered)
        GameEventsManager::Instance().UnRegisterGamePlayEvent(
            GamePlayEvents::OnLevelStarted,
            GameEventsManager::GamePlayCallback(this, &PlaySceneUIController::OnLevelStarted));
    _registered = false;
}

} // namespace game
