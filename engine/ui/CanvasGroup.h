#pragma once
// Fades, disables or makes click-through a whole branch of the UI at once.

#include "engine/core/Component.h"

namespace engine::ui {

/// Applies to its object and every descendant: alpha multiplies their colours, interactable
/// false disables their widgets, blocksRaycasts false lets the pointer through them. Groups
/// nest (their alphas multiply) unless ignoreParentGroups is set.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Getter / setter pair for alpha tweens.
    float GetAlpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
};

} // namespace engine::ui
