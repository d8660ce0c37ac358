#pragma once
// Joins the window to the frame: polls SDL events, keeps the screen size, focus and pause current.

#include <vector>

#include "engine/core/EngineSystem.h"

union SDL_Event;

namespace engine {

class ISdlEventListener;
class Runtime;
class Window;

/// At the start of every frame polls every pending SDL event and hands it to each listener
/// (the input system) before reacting itself: quit requests end the loop, resizes update
/// Runtime::GetScreen(), focus loss and minimising pause the game (SetFocused(false),
/// SetPaused(true)) and regaining focus or restoring resume it, F11 toggles full screen.
class WindowSystem : public EngineSystem {
public:
    /// `window` may be null (tests feed events by hand); then sizes come from the events.
    explicit WindowSystem(Window* window) : _window(window) {}

    void AddListener(ISdlEventListener* listener);
    void RemoveListener(ISdlEventListener* listener);

    /// Reacts to one event as the frame loop would (listeners first).
    void HandleEvent(Runtime& runtime, const SDL_Event& event);
    /// Reads the drawable size into the runtime's screen.
    void RefreshScreenSize(Runtime& runtime);
    bool Focused() const { return _focused; }
    bool Minimised() const { return _minimised; }

    void OnFrameBegin(Runtime& runtime) override;
    /// Polls events while the game is paused too, so that regaining focus resumes it.
    void OnPausedFrame(Runtime& runtime) override { OnFrameBegin(runtime); }

private:
    void SetFocus(Runtime& runtime, bool focused);

    Window* _window;
    std::vector<ISdlEventListener*> _listeners;
    bool _focused = true;
    bool _minimised = false;
};

} // namespace engine
