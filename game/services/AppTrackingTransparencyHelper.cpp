/*
 * Hands tracking statuses to callbacks: Init answers the one it is given, while a received status
 * goes to the one registered earlier.
 */
#include "game/services/AppTrackingTransparencyHelper.h"

#include "engine/log/Log.h"

namespace game {

void AppTrackingTransparencyHelper::Init(const std::function<void(int)>& callback) {
    if (callback)
        callback(0);
}

void AppTrackingTransparencyHelper::AuthorizationTrackingReceived(int status) {
    engine::Log::Info("Tracking status received: " + std::to_string(status));
    if (auto& callback = State::Instance().onTrackingStatusReceived)
        callback(status);
}

void AppTrackingTransparencyHelper::SetOnTrackingStatusReceived(std::function<void(int)> callback) {
    // One slot: a later registration replaces the earlier one, and an empty function ends the
    // notifications.
    State::Instance().onTrackingStatusReceived = std::move(callback);
}

} // namespace game
