/*
 * Empties SDL's event queue at the start of a frame and turns events into changes on the Runtime.
 * Each event goes to the listeners first and then through the switch in HandleEvent. Focus and
 * minimise events meet in SetFocus, which changes the runtime's focus and pause together.
 */
#include "engine/platform/WindowSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/platform/ISdlEventListener.h"
#include "engine/platform/Window.h"
#include "engine/core/Runtime.h"

namespace engine {

void WindowSystem::AddListener(ISdlEventListener* listener) {
    // Null and repeated registrations are ignored, so a listener gets each event once.
    if (listener != nullptr && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.push_back(listener);
}

void WindowSystem::RemoveListener(ISdlEventListener* listener) {
    std::erase(_listeners, listener);
}

void WindowSystem::RefreshScreenSize(Runtime& runtime) {
    if (_window == nullptr)
        return;
    int w = 0, h = 0;
    _window->DrawableSize(w, h);
    // An empty drawable keeps the last good size.
    if (w > 0 && h > 0)
        runtime.GetScreen().SetSize(w, h);
    // Pixels per inch of the drawable: the display's figure times any high-density scale.
    float dpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(_window->Handle());
    // A display of 96 DPI at scale 2 gives 192. If the query fails, the earlier figure stays.
    if (display >= 0 && SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0 && dpi > 0.0f)
        runtime.GetScreen().SetDpi(dpi * _window->PixelsPerPoint());
}

void WindowSystem::SetFocus(Runtime& runtime, bool focused) {
    // Only real changes go through, so a SHOWN event on a window that already has focus does not
    // lift a pause set elsewhere.
    if (focused == _focused)
        return;
    _focused = focused;
    runtime.SetFocused(focused);
    runtime.SetPaused(!focused);
}

void WindowSystem::HandleEvent(Runtime& runtime, const SDL_Event& event) {
    // Copy: a listener may remove itself while being called.
    std::vector<ISdlEventListener*> listeners = _listeners;
    // A listener removed during this loop still gets the current event from the copy, so it must
    // stay alive until the loop ends.
    for (ISdlEventListener* l : listeners)
        l->FeedSdlEvent(event);

    switch (event.type) {
    case SDL_QUIT:
        runtime.RequestQuit();
        break;
    case SDL_KEYDOWN:
        // Key repeats are skipped, otherwise holding F11 would keep flipping the mode.
        if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0 && _window != nullptr) {
            _window->ToggleFullscreen();
            RefreshScreenSize(runtime);
        }
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            if (_window != nullptr)
                RefreshScreenSize(runtime);
            else if (event.window.data1 > 0 && event.window.data2 > 0)
                runtime.GetScreen().SetSize(event.window.data1, event.window.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetFocus(runtime, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Focus gained while minimised does not resume the game; the RESTORED or SHOWN event
            // does that.
            if (!_minimised)
                SetFocus(runtime, true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            _minimised = true;
            SetFocus(runtime, false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            _minimised = false;
            SetFocus(runtime, true);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void WindowSystem::OnFrameBegin(Runtime& runtime) {
    SDL_Event event;
    // Runs until the queue is empty, so the frame starts with all pending input applied.
    while (SDL_PollEvent(&event))
        HandleEvent(runtime, event);
}

} // namespace engine
