#pragma once
// Subscribes to the cloud-messaging service once the analytics services are ready.

#include "engine/core/Component.h"
#include "game/core/Singleton.h"

namespace game {

/// Created: goes on at once when readiness is known, else when it is. Usable: subscribes to
/// tokens (noted without their value) and messages ("Received a new message from: <sender>").
class FirebaseCloudMessagingHelper : public engine::Component {
public:
    void Awake() override;
    /// The readiness it was given; false until then.
    static bool InitSuccess();

private:
    static void OnReady(bool ready);
    struct State : Singleton<State> {
        bool initSuccess = false;
    };
};

} // namespace game
