#pragma once
// A pressable widget that calls its listeners when tapped.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

/// onClick runs when a pointer goes down and comes up on the button while it is interactable.
class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
};

} // namespace engine::ui
