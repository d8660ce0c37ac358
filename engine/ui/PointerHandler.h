#pragma once
// What a UI component implements to receive pointer presses, releases, clicks and drags.

#include <glm/glm.hpp>

namespace engine::ui {

/// One pointer event, positions in screen pixels (origin bottom-left).
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f}; ///< since the previous event of this pointer
};

/// Implemented by components (alongside Component) that take pointer input. The event system
/// sends every event of a press to the nearest handler at or above the raycast target hit at
/// press time; a click is sent when the pointer is released over that same handler.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}
    /// The pressed pointer moved (whether or not it is still over the handler).
    virtual void OnDrag(const PointerEventData& /*event*/) {}
};

} // namespace engine::ui
