/*
 * Mirrors a toggle's state onto two objects, one active while the other is not, and plays a button
 * sound on changes. Init applies the current state and attaches the mirroring listener; Start
 * attaches the sound listener separately, so applying the initial state makes no sound.
 */
#include "game/diagnostics/ToggleActiveObject.h"

#include "game/services/SoundVibration.h"

namespace game {

void ToggleActiveObject::Awake() { Init(); }

void ToggleActiveObject::Init() {
    if (isInit)
        return;
    isInit = true;
    m_Toggle = Owner().GetComponent<engine::ui::Toggle>();
    engine::ui::Toggle* toggle = m_Toggle.Get();
    if (toggle == nullptr)
        return;
    OnToggle(toggle->IsOn());
    toggle->onValueChanged.AddListener([self = engine::Ref<ToggleActiveObject>(this)](bool value) {
        if (ToggleActiveObject* me = self.Get())
            me->OnToggle(value);
    });
}

void ToggleActiveObject::Start() {
    if (engine::ui::Toggle* toggle = m_Toggle.Get())
        toggle->onValueChanged.AddListener([self = engine::Ref<ToggleActiveObject>(this)](bool value) {
            if (ToggleActiveObject* me = self.Get())
                me->PlayAudio(value);
        });
}

void ToggleActiveObject::OnToggle(bool value) {
    if (engine::GameObject* on = onObject.Get())
        on->SetActive(value);
    if (engine::GameObject* off = offObject.Get())
        off->SetActive(!value);
}

void ToggleActiveObject::SetInteractable(bool active) {
    // Makes sure the toggle has been looked up even if Awake has not run yet; isInit keeps a
    // repeated call from adding a second listener.
    Init();
    if (engine::ui::Toggle* toggle = m_Toggle.Get())
        toggle->interactable = active;
}

void ToggleActiveObject::PlayAudio(bool) { SoundVibration::PlayButtonUISound(); }

} // namespace game
