#pragma once
// An on / off switch (sound, music, vibration) with a graphic shown while it is on.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

/// A tap flips the value and calls onValueChanged with the new one. `graphic` (a check mark)
/// is enabled exactly while the toggle is on.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    /// Changes the value; listeners run only when it really changes.
    void SetIsOn(bool on);
    /// Changes the value (and the graphic) without calling listeners, for loading settings.
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override;
    void OnPointerClick(const PointerEventData& event) override;

private:
    void ShowGraphic();
    bool _isOn = true;
};

} // namespace engine::ui
