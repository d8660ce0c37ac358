/*
 * Blocks input, passes the back key to the screen stack and keeps the manager object alive across
 * scene changes. ShieldOn and ShieldOff switch only between SHIELD_OFF and SHIELD_ON, so in any
 * other state they leave both the state and the blocking image alone. SetBlockerShown writes the
 * flag that Update reads, so hiding the image also lets the back key through again.
 */
#include "game/scenes/ManagerObject.h"

#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/scenes/Manager.h"
#include "game/scenes/ManagerTemplates.h"

namespace game {

void ManagerObject::ShieldOn() {
    if (m_State != State::SHIELD_OFF)
        return;
    m_State = State::SHIELD_ON;
    SetBlockerShown(true);
}

void ManagerObject::ShieldOff() {
    if (m_State != State::SHIELD_ON)
        return;
    m_State = State::SHIELD_OFF;
    SetBlockerShown(false);
}

void ManagerObject::SetBlockerShown(bool shown) {
    // Set even when the image is gone, so the back key still follows the requested state.
    m_ShieldActive = shown;
    if (engine::ui::Image* blocker = m_Shield.Get())
        blocker->Owner().SetActive(shown);
}

void ManagerObject::ToggleBackgroundCamera(bool show) {
    if (engine::Camera* camera = m_BgCamera.Get())
        camera->Owner().SetActive(show);
}

void ManagerObject::Awake() {
    engine::Runtime& runtime = GetRuntime();
    runtime.Scenes().DontDestroyOnLoad(&Owner());
    if (createPersistentEventSystem && !_eventSystemSpawned) {
        _eventSystemSpawned = true;
        // Must precede Instantiate, which looks the template up by path.
        RegisterManagerTemplates(runtime.GetResources());
        if (engine::GameObject* events =
                runtime.GetResources().Instantiate(PersistentEventSystemTemplatePath()))
            runtime.Scenes().DontDestroyOnLoad(events);
    }
}

void ManagerObject::Update() {
    auto* input = GetRuntime().GetSystem<engine::TouchInput>();
    if (input == nullptr || !input->GetKeyDown(engine::InputKey::Back) || m_ShieldActive)
        return;
    Manager::OnKeyBack();
}

void ManagerObject::OnDestroy() {
    // Id 0 means no subscription; resetting it keeps the removal from running twice.
    if (_state.sceneLoadedListener != 0) {
        GetRuntime().Scenes().RemoveSceneLoaded(_state.sceneLoadedListener);
        _state.sceneLoadedListener = 0;
    }
}

} // namespace game
