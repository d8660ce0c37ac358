#pragma once
// Answers the tracking-permission question, which on this platform has no dialog.

#include <functional>

#include "game/core/Singleton.h"

namespace game {

class AppTrackingTransparencyHelper {
public:
    /// Calls `callback(0)` at once when given: there is no permission dialog here.
    static void Init(const std::function<void(int)>& callback);
    /// "Tracking status received: <status>", then the registered callback.
    static void AuthorizationTrackingReceived(int status);
    static void SetOnTrackingStatusReceived(std::function<void(int)> callback);

private:
    struct State : Singleton<State> {
        std::function<void(int)> onTrackingStatusReceived;
    };
};

} // namespace game
