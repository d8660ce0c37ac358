/*
 * Subscribes to push tokens once the analytics services report ready, and forwards each token to
 * the attribution service through the main-thread inbox.
 */
#include "game/services/UninstallMeasurement.h"

#include "engine/core/Runtime.h"
#include "game/services/FirebaseManager.h"
#include "game/services/MainThreadInbox.h"
#include "game/services/SdkServices.h"

namespace game {

void UninstallMeasurement::Init() {
    FirebaseManager::CheckWaitForReady(FirebaseManager::ReadyCallback([](bool ready) {
        engine::Runtime* runtime = engine::Runtime::Current();
        auto messaging = SdkServices::Instance().messaging;
        if (!ready || !messaging || runtime == nullptr)
            return;
        MainThreadInbox::Poster post = MainThreadInbox::Find(*runtime).GetPoster();
        messaging->SubscribeTokenReceived([post](const std::string& token) {
            // The token is copied because the task may run after the callback's reference has
            // ended, and the attribution service is looked up only when the task runs.
            post([token] {
                if (auto attribution = SdkServices::Instance().attribution)
                    attribution->SetUninstallToken(token);
            });
        });
    }));
}

} // namespace game
