/*
 * Holds an on/off value and keeps the graphic's enabled state equal to it.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get(); g != nullptr && g->Enabled() != _isOn)
        g->SetEnabled(_isOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) {
        // Even without a change the graphic is matched again, as it may have been assigned or
        // switched elsewhere.
        ShowGraphic();
        return;
    }
    _isOn = on;
    ShowGraphic();
    onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::OnEnable() {
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable())
        SetIsOn(!_isOn);
}

} // namespace engine::ui
