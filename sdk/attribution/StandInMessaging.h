#pragma once
// The cloud-messaging stand-in: hands out a made-up token after a latency and delivers
// messages a test or a tool sends it.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/attribution/IMessagingService.h"
#include "sdk/common/DelayedWorkers.h"

namespace sdk {

/// Every token subscriber receives the install's token once, on a worker thread, unless the
/// network is down. Deliver sends a message to every message subscriber on a worker thread.
class StandInMessaging : public IMessagingService {
public:
    explicit StandInMessaging(double latencySeconds = 0.2, bool networkDown = false);
    ~StandInMessaging() override;

    void SubscribeTokenReceived(std::function<void(const std::string& token)> onToken) override;
    void SubscribeMessageReceived(std::function<void(const PushMessage&)> onMessage) override;
    void Deliver(const PushMessage& message);

private:
    double _latencySeconds;
    bool _networkDown;
    std::mutex _mutex;
    std::string _token;
    std::vector<std::function<void(const PushMessage&)>> _messageListeners;
    DelayedWorkers _workers;
};

} // namespace sdk
