#pragma once
// What the game needs of the cloud-messaging service: the token-received and
// message-received events.

#include <functional>
#include <string>

namespace sdk {

struct PushMessage {
    std::string from; ///< the sender
    std::string body;
};

class IMessagingService {
public:
    virtual ~IMessagingService() = default;
    /// `onToken` runs on a thread of the service each time a token arrives. Never log the token.
    virtual void SubscribeTokenReceived(std::function<void(const std::string& token)> onToken) = 0;
    virtual void SubscribeMessageReceived(std::function<void(const PushMessage&)> onMessage) = 0;
};

} // namespace sdk
