#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along a bar.

#include <cstdint>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// Pressing puts the value where the pointer is along the bar (the fill rect's parent, or the
/// slider's own rectangle without a fill rect) and dragging follows it. The fill rect is
/// stretched from the start to the value; the handle rect is anchored at the value.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float Value() const { return _value; }
    /// Clamps (and rounds with wholeNumbers); listeners run when the value really changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 pixel);

    float _value = 0.0f;
};

} // namespace engine::ui
