/*
 * Waits for FirebaseManager's readiness answer, records it, and on a positive one subscribes to
 * push tokens and messages.
 */
#include "game/services/FirebaseCloudMessagingHelper.h"

#include "engine/log/Log.h"
#include "game/services/FirebaseManager.h"
#include "game/services/SdkServices.h"

namespace game {

void FirebaseCloudMessagingHelper::Awake() {
    // OnReady may run inside this call, when the answer is already known.
    FirebaseManager::CheckWaitForReady(FirebaseManager::ReadyCallback(&FirebaseCloudMessagingHelper::OnReady));
}

bool FirebaseCloudMessagingHelper::InitSuccess() { return State::Instance().initSuccess; }

void FirebaseCloudMessagingHelper::OnReady(bool ready) {
    // Recorded before the checks below, so InitSuccess reports readiness even when there is no
    // messaging service.
    State::Instance().initSuccess = ready;
    auto messaging = SdkServices::Instance().messaging;
    if (!ready || !messaging)
        return;
    // Both arrive on the service's thread; they only write log lines, which is thread-safe.
    messaging->SubscribeTokenReceived([](const std::string&) { engine::Log::Info("Received Registration Token"); });
    messaging->SubscribeMessageReceived(
        [](const sdk::PushMessage& message) { engine::Log::Info("Received a new message from: " + message.from); });
}

} // namespace game
