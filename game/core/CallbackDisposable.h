#pragma once
// A handle that runs one action each time it is disposed: how a listener takes back the
// callback it added to a service channel.

#include <functional>
#include <utility>

namespace game {

/// Dispose runs `action` every time it is called (removing a callback that is already gone
/// does nothing, so disposing twice is harmless). Copies share nothing but the action.
class CallbackDisposable {
public:
    CallbackDisposable() = default;
    explicit CallbackDisposable(std::function<void()> disposeAction) : action(std::move(disposeAction)) {}

    void Dispose() const {
        if (action)
            action();
    }

    std::function<void()> action;
};

} // namespace game
