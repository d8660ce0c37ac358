#pragma once
// Base of the widgets a player presses: interactable flag and the colour tint of each state.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

/// Tints its target graphic (by default the graphic on its own object) by state: normal,
/// pressed while a pointer holds it, disabled when not interactable. The tint multiplies the
/// graphic's colour at draw time. A widget inside a CanvasGroup with interactable off is not
/// interactable either.
class Selectable : public Component, public IPointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Enabled, active, interactable, and no enclosing canvas group forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    /// Applies the state's tint.
    void RefreshTint();
    /// The same for the UI system's layout pass, which carries the canvas groups' verdict down
    /// the tree (see GroupsAllowInteraction) instead of looking up every ancestor per widget.
    void RefreshTint(bool groupsAllowInteraction);
    /// Whether the canvas groups on `object` and its ancestors let widgets there be pressed:
    /// the nearest group that forbids it, or that ignores its parents, decides; none, they may.
    static bool GroupsAllowInteraction(const Transform* object);

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

private:
    bool _pressed = false;
};

} // namespace engine::ui
