#include "game/level/InputManager.h"

#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace game {

void InputManager::Start() {
    _input = GetRuntime().GetSystem<engine::TouchInput>();
    if (_input == nullptr) {
        engine::Log::Error(
            "InputManager: the runtime has no touch input service; the crowd cannot be steered");
        return;
    }
    _listenerIds[0] = _input->AddFingerDownListener([this](const engine::Finger& f) { OnFingerDown(f); });
    _listenerIds[1] = _input->AddFingerUpdateListener([this](const engine::Finger& f) { OnFingerUpdate(f); });
    _listenerIds[2] = _input->AddFingerUpListener([this](const engine::Finger& f) { OnFingerUp(f); });
    // A finger held since before this scene listened (pressed on the loading screen, say) never
    // sends a down again: take it as touching now, as if it had just gone down.
    for (const engine::Finger& finger : _input->Fingers())
        if (!finger.startedOverUi) {
            OnFingerDown(finger);
            break;
        }
}

void InputManager::OnDestroy() {
    if (_input == nullptr)
        return;
    for (int id : _listenerIds)
        _input->RemoveListener(id);
    _input = nullptr;
}

void InputManager::OnFingerDown(const engine::Finger& finger) {
    if (finger.startedOverUi)
        return;
    _horizontalInputValue = 0.0f;
    _verticleInputValue = 0.0f;
    _isFingerTouching = true;
}

void InputManager::OnFingerUpdate(const engine::Finger& finger) {
    if (finger.isOverUi)
        return;
    float width = static_cast<float>(GetRuntime().GetScreen().Width());
    _horizontalInputValue = finger.screenDelta.x / width * 10.0f;
    _verticleInputValue = finger.screenDelta.y / width * 10.0f;
}

void InputManager::OnFingerUp(const engine::Finger&) {
    _isFingerTouching = false;
}

} // namespace game
