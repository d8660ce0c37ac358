/*
 * Keeps a value within its limits and moves the fill and handle anchors to show it. Every change
 * goes through Set, which clamps, stores, redraws and then notifies. Pointer input takes the
 * reverse path: a pixel becomes a fraction along the bar, then a value, and ends in the same Set.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {

float Slider::Clamp(float value) const {
    // The limits may be given in reverse, but std::clamp is undefined when its lower bound exceeds
    // the upper one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers)
        value = std::round(value);
    return value;
}

void Slider::Set(float value, bool notify) {
    value = Clamp(value);
    const bool changed = value != _value;
    _value = value;
    // Runs after the store, because it reads _value, and before the listeners, so they find the
    // anchors already moved.
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(_value);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue)
        return 0.0f;
    // Reversed limits work too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    // The limits are public fields that can change without a Set, so the value is clamped again
    // here, silently.
    Set(_value, false);
}

void Slider::UpdateVisuals() {
    const int axis =
        (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo = fill->anchorMin, hi = fill->anchorMax;
        if (reversed) {
            lo[axis] = 1.0f - t;
            hi[axis] = 1.0f;
        } else {
            lo[axis] = 0.0f;
            hi[axis] = t;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo = handle->anchorMin, hi = handle->anchorMax;
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(glm::vec2 pixel) {
    const RectTransform* area = nullptr;
    // The fill's own rectangle changes with the value, so the pointer is measured against its
    // parent, which these anchors do not move.
    if (RectTransform* fill = fillRect.Get(); fill != nullptr && fill->GetTransform().Parent() != nullptr)
        area = fill->GetTransform().Parent()->Owner().GetComponent<RectTransform>();
    if (area == nullptr)
        area = Owner().GetComponent<RectTransform>();
    glm::vec2 local;
    if (area == nullptr || !area->ScreenToLocal(pixel, local))
        return;
    const UiRect& r = area->Rect();
    const int axis =
        (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    if (r.size[axis] <= 0)
        return;
    float t = std::clamp((local[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
    // With r.min -100 and size 200, a pointer at 50 gives 0.75; RightToLeft turns that into 0.25.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    // The base call sets _pressed, which OnDrag requires, so it must come first.
    Selectable::OnPointerDown(event);
    if (IsInteractable())
        SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable() && IsPressed())
        SetFromPointer(event.position);
}

} // namespace engine::ui
