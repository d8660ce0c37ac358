#pragma once
// One finger (or the held mouse button) on the screen, as the touch input service reports it.

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

/// Where a finger's events came from.
enum class PointerSource : uint8_t { Mouse, Touch, Script };

/// A pointer that is down. Positions are screen pixels with the origin at the bottom-left
/// (engine/core/Screen.h); times are seconds of real (unscaled) time.
struct Finger {
    /// Slot of this finger: the lowest index no other down finger holds when it went down, so a
    /// lone mouse or a first touch is finger 0 and a second simultaneous touch is finger 1.
    int index = 0;
    PointerSource source = PointerSource::Script;
    /// The source's own id (touch finger id, script pointer id; 0 for the mouse).
    int64_t pointerId = 0;
    int64_t device = 0; ///< touch device id; 0 for the mouse and scripts

    glm::vec2 position{0.0f};      ///< now
    glm::vec2 startPosition{0.0f}; ///< where it went down
    glm::vec2 lastPosition{0.0f};  ///< at the end of the last frame (the down point at first)
    glm::vec2 screenDelta{0.0f};   ///< position - lastPosition
    double downTime = 0.0;         ///< real time when it went down

    /// It went down on a user-interface element (fixed for the finger's life).
    bool startedOverUi = false;
    /// Its current position is over a user-interface element (checked every frame).
    bool isOverUi = false;
    bool wentDownThisFrame = false;
    /// It lifted in this frame (set only on the fingers of FingersUpThisFrame()).
    bool wentUpThisFrame = false;
};

} // namespace engine
