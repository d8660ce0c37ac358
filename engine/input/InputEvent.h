#pragma once
// One raw pointer or key event waiting for the touch input service's next frame.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/input/Finger.h"
#include "engine/input/InputKey.h"

namespace engine {

/// Plain record queued by the sources (SDL events, scripts) and turned into fingers and key
/// states at the next frame begin. Coordinates are stored in the source's own space and
/// converted with the screen size of the frame that consumes them.
struct InputEvent {
    /// Scroll: a mouse wheel turn, `point.y` notches (positive away from the user).
    enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, ReleaseAll, Scroll };
    enum class Space : uint8_t {
        Pixels,        ///< screen pixels, origin bottom-left
        WindowTopLeft, ///< screen pixels, origin top-left (SDL mouse, already scaled)
        Normalized     ///< [0, 1] of the window, origin top-left (SDL touch)
    };

    Kind kind = Kind::PointerMove;
    PointerSource source = PointerSource::Script;
    Space space = Space::Pixels;
    InputKey key = InputKey::Back;
    int64_t device = 0; ///< touch device id; 0 for mouse and script
    int64_t pointerId = 0;
    glm::vec2 point{0.0f};

    static InputEvent Down(int64_t pointerId, glm::vec2 pixel) {
        return Pointer(Kind::PointerDown, pointerId, pixel);
    }
    static InputEvent Move(int64_t pointerId, glm::vec2 pixel) {
        return Pointer(Kind::PointerMove, pointerId, pixel);
    }
    static InputEvent Up(int64_t pointerId) { return Pointer(Kind::PointerUp, pointerId, {}); }
    static InputEvent KeyDown(InputKey key) { return Keyed(Kind::KeyDown, key); }
    static InputEvent KeyUp(InputKey key) { return Keyed(Kind::KeyUp, key); }
    static InputEvent Scroll(float notches) {
        InputEvent e;
        e.kind = Kind::Scroll;
        e.point = {0.0f, notches};
        return e;
    }
    /// Lifts every finger and releases every key (focus lost).
    static InputEvent ReleaseAll() {
        InputEvent e;
        e.kind = Kind::ReleaseAll;
        return e;
    }

private:
    static InputEvent Pointer(Kind kind, int64_t pointerId, glm::vec2 pixel) {
        InputEvent e;
        e.kind = kind;
        e.pointerId = pointerId;
        e.point = pixel;
        return e;
    }
    static InputEvent Keyed(Kind kind, InputKey key) {
        InputEvent e;
        e.kind = kind;
        e.key = key;
        return e;
    }
};

} // namespace engine
