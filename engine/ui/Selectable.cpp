/*
 * Decides whether a widget may be pressed and tints its graphic to match. A press stores that
 * verdict in _pressed; release and disabling clear it. RefreshTint turns the flag, the widget's
 * own state and the canvas groups' verdict into one of three colours, with disabled ahead of
 * pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && GroupsAllowInteraction(&GetTransform());
}

bool Selectable::GroupsAllowInteraction(const Transform* object) {
    for (const Transform* t = object; t != nullptr; t = t->Parent()) {
        for (const auto& c : t->Owner().Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (group == nullptr || !group->Enabled() || group->IsDestroyed())
                continue;
            // Tested before ignoreParentGroups, so a group with interactable off forbids presses
            // even when it ignores its parents.
            if (!group->interactable)
                return false;
            if (group->ignoreParentGroups)
                return true;
        }
    }
    return true;
}

void Selectable::RefreshTint() {
    RefreshTint(GroupsAllowInteraction(&GetTransform()));
}

void Selectable::RefreshTint(bool groupsAllowInteraction) {
    if (!targetGraphic)
        targetGraphic = Owner().GetComponent<Graphic>(); // the graphic may be added after the widget
    Graphic* g = targetGraphic.Get();
    if (g == nullptr)
        return;
    if (!interactable || !IsActiveAndEnabled() || !groupsAllowInteraction)
        g->SetTint(disabledColor);
    else if (_pressed)
        g->SetTint(pressedColor);
    else
        g->SetTint(normalColor);
}

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = Owner().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    _pressed = false;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // Judged once, at the press: a widget blocked at that moment stays unpressed even if it is
    // allowed again before release.
    _pressed = IsInteractable();
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    RefreshTint();
}

} // namespace engine::ui
