/*
 * Keeps scripted events in one list until a caller's frame number or clock reaches them; drags and
 * key presses are expanded into single events when queued.
 */
#include "engine/input/InputScript.h"

#include <algorithm>

namespace engine {

void InputScript::AtFrame(int64_t frame, const InputEvent& event) {
    _entries.push_back({true, frame, 0.0, _nextOrder++, event});
}

void InputScript::AtTime(double seconds, const InputEvent& event) {
    _entries.push_back({false, 0, seconds, _nextOrder++, event});
}

void InputScript::Drag(int64_t pointerId, glm::vec2 from, glm::vec2 to, int64_t startFrame, int frames) {
    // With zero frames the loop is skipped, so nothing divides by zero: down, then up one frame
    // later.
    if (frames < 0)
        frames = 0;
    AtFrame(startFrame, InputEvent::Down(pointerId, from));
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        AtFrame(startFrame + i, InputEvent::Move(pointerId, from + (to - from) * t));
    }
    AtFrame(startFrame + frames + 1, InputEvent::Up(pointerId));
}

void InputScript::KeyPress(InputKey key, int64_t frame, int holdFrames) {
    AtFrame(frame, InputEvent::KeyDown(key));
    AtFrame(frame + std::max(holdFrames, 1), InputEvent::KeyUp(key));
}

void InputScript::TakeDue(int64_t frame, double seconds, std::vector<InputEvent>& out) {
    // Entries are kept in queue order, so a stable partition preserves it for the due ones.
    auto notDue = [frame, seconds](const Entry& e) {
        // Entries for frames already past are due too. The small tolerance absorbs clock rounding:
        // at 1.9999999995 s an entry for 2.0 s is taken.
        return e.byFrame ? e.frame > frame : e.seconds > seconds + 1e-9;
    };
    auto firstDue = std::stable_partition(_entries.begin(), _entries.end(), notDue);
    for (auto it = firstDue; it != _entries.end(); ++it)
        out.push_back(it->event);
    // The partition moved the due entries to the tail, so this keeps the rest in order.
    _entries.erase(firstDue, _entries.end());
}

} // namespace engine
