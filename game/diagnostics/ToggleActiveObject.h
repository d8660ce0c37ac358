#pragma once
// Shows one of two objects after a toggle's state: the "on" face or the "off" face.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"

namespace game {

/// On a toggle's object. Initialisation (when created, and again harmlessly from
/// SetInteractable) takes the toggle, applies its state and follows its changes; when first
/// active it also plays the button tap on every change.
class ToggleActiveObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> onObject;
    engine::Ref<engine::GameObject> offObject;
    engine::Ref<engine::ui::Toggle> m_Toggle;
    bool isInit = false;

    void Awake() override;
    void Start() override;
    /// `onObject` active when `value`, `offObject` otherwise.
    void OnToggle(bool value);
    void SetInteractable(bool active);
    void PlayAudio(bool value);

private:
    void Init();
};

} // namespace game
