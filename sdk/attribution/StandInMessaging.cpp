/*
 * Draws one random token of 64 hex digits at construction and hands it to token subscribers after
 * a latency, while messages go to the listeners known when Deliver is called. The token never
 * changes afterwards, so the mutex guards only the listener list.
 */
#include "sdk/attribution/StandInMessaging.h"

#include <random>

namespace sdk {

StandInMessaging::StandInMessaging(double latencySeconds, bool networkDown)
    : _latencySeconds(latencySeconds), _networkDown(networkDown) {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    for (int i = 0; i < 64; ++i)
        _token += "0123456789abcdef"[digit(device)];
}

StandInMessaging::~StandInMessaging() { _workers.Stop(); }

void StandInMessaging::SubscribeTokenReceived(std::function<void(const std::string& token)> onToken) {
    // With the network down the subscriber hears nothing, not even an error.
    if (_networkDown || !onToken)
        return;
    std::string token = _token;
    _workers.Run(_latencySeconds, [token, onToken = std::move(onToken)] { onToken(token); });
}

void StandInMessaging::SubscribeMessageReceived(std::function<void(const PushMessage&)> onMessage) {
    std::lock_guard lock(_mutex);
    _messageListeners.push_back(std::move(onMessage));
}

void StandInMessaging::Deliver(const PushMessage& message) {
    std::vector<std::function<void(const PushMessage&)>> listeners;
    {
        std::lock_guard lock(_mutex);
        // Copied so listeners run without the lock and may subscribe again from their callback.
        listeners = _messageListeners;
    }
    _workers.Run(0.0, [listeners, message] {
        for (const auto& listener : listeners)
            if (listener)
                listener(message);
    });
}

} // namespace sdk
