#pragma once
// Receives every SDL event the window polls: touch / mouse input, keys, text entry.

union SDL_Event;

namespace engine {

/// Registered with the WindowSystem; called once per polled event, in registration order,
/// before the window itself reacts to it (resize, focus, quit).
class ISdlEventListener {
public:
    virtual ~ISdlEventListener() = default;
    virtual void FeedSdlEvent(const SDL_Event& event) = 0;
};

} // namespace engine
