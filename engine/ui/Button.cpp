/*
 * Invokes the button's click listeners, but only while the widget is interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable())
        onClick.Invoke();
}

} // namespace engine::ui
