#pragma once
// A timeline of scripted pointer and key events for tests and the headless bot.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"

namespace engine {

/// Events due at a frame number or at a moment of real time. The touch input service takes the
/// due ones at each frame begin, in the order they were queued (frame and time entries due in
/// the same frame keep their queue order). Frame numbers are Time::FrameCount() as read during
/// that frame: the first frame of a runtime is 1.
class InputScript {
public:
    void AtFrame(int64_t frame, const InputEvent& event);
    /// Due at the first frame whose Time::UnscaledTime() (read during the frame) is at least
    /// `seconds`.
    void AtTime(double seconds, const InputEvent& event);

    /// A straight one-finger drag: down at `from` in frame `startFrame`, then one move per frame
    /// for `frames` frames ending on `to`, then up in the frame after. Allocates.
    void Drag(int64_t pointerId, glm::vec2 from, glm::vec2 to, int64_t startFrame, int frames);
    /// Key down in `frame`, up `holdFrames` frames later (at least one).
    void KeyPress(InputKey key, int64_t frame, int holdFrames = 1);

    /// Appends the events due at (`frame`, `seconds`) to `out` and forgets them.
    void TakeDue(int64_t frame, double seconds, std::vector<InputEvent>& out);

    size_t PendingCount() const { return _entries.size(); }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        bool byFrame;
        int64_t frame;
        double seconds;
        uint64_t order;
        InputEvent event;
    };
    std::vector<Entry> _entries;
    uint64_t _nextOrder = 0;
};

} // namespace engine
