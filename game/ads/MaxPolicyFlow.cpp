/*
 * Answers whether the user is in the consent region and shows the service's consent prompt,
 * reporting the outcome to the caller's callback through the dispatcher.
 */
#include "game/ads/MaxPolicyFlow.h"

#include "engine/log/Log.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/ThreadDispatcher.h"

namespace game {

namespace {
const char* GeographyName(sdk::ConsentGeography geography) {
    switch (geography) {
    case sdk::ConsentGeography::Gdpr:
        return "Gdpr";
    case sdk::ConsentGeography::Other:
        return "Other";
    default:
        return "Unknown";
    }
}
} // namespace

bool MaxPolicyFlow::IsUserInGDPRGeography() {
    sdk::IMediationService* service = MediationSdk::Service();
    // A missing service counts as an unknown geography, which the caller sees as false, the same
    // answer as for a known region outside GDPR.
    sdk::ConsentGeography geography = service != nullptr ? service->GetConsentGeography() : sdk::ConsentGeography::Unknown;
    engine::Log::Error(std::string("Check User GDPR Area: ") + GeographyName(geography));
    return geography == sdk::ConsentGeography::Gdpr;
}

void MaxPolicyFlow::ShowConsentForm(std::function<void(bool)> onShown) {
    sdk::IMediationService* service = MediationSdk::Service();
    if (service == nullptr) {
        engine::Log::Error("Consent form failed to Show with Error: no mediation service");
        // In this case the callback runs before ShowConsentForm() returns; with a service it runs
        // later, from the queue. Callers must cope with both.
        if (onShown)
            onShown(false);
        return;
    }
    ThreadDispatcher::Poster post = ThreadDispatcher::Install(GetRuntime()).GetPoster();
    service->ShowConsentPromptForExistingUser([post, onShown = std::move(onShown)](std::optional<sdk::MediationError> e) {
        // Callback and error are copied into the action because it outlives the service's call. An
        // empty optional means the prompt succeeded. The callback may itself be empty, hence the
        // checks before calling it.
        post([onShown, e] {
            if (!e) {
                if (onShown)
                    onShown(true);
                engine::Log::Info("Consent Form Shown Success");
            } else {
                if (onShown)
                    onShown(false);
                engine::Log::Info("Consent form failed to Show with Error: " + e->message);
            }
        });
    });
}

} // namespace game
