#pragma once
// The screens' one door to ads: whatever ads service is set, or none.

#include <functional>
#include <string>
#include <utility>

#include "game/core/Singleton.h"
#include "game/services/IAdsService.h"

namespace game {

/// Static entry points over the current runtime's ads service (each runtime has its own).
/// With no service set there is no ad to show: the interstitial rule says no, an interstitial
/// request closes at once and a rewarded request fails at once, so every screen takes its
/// no-ad path (a failed rewarded ad pays the base reward).
class Ads {
public:
    /// The interstitial placement of the result screens.
    static constexpr const char* INTER_DEFAULT = "301";
    /// The rewarded placement of the boss win screen's multiplied reward.
    static constexpr const char* REWARDED_DEFAULT = "201";

    static void SetService(IAdsService* service) { ServiceSlot::Instance().service = service; }
    static IAdsService* Service() { return ServiceSlot::Instance().service; }

    static bool CanShowInterstial() {
        IAdsService* service = Service();
        return service != nullptr && service->CanShowInterstial();
    }
    static void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) {
        if (IAdsService* service = Service())
            service->ShowInterstitial(placement, std::move(onClosed));
        else if (onClosed)
            onClosed();
    }
    static void ShowRewarded(const std::string& placement, std::function<void(bool)> onFinished) {
        if (IAdsService* service = Service())
            service->ShowRewarded(placement, std::move(onFinished));
        else if (onFinished)
            onFinished(false);
    }
    static void TrackNumberOfRewardShownAndLogToFirebase() {
        if (IAdsService* service = Service())
            service->TrackNumberOfRewardShownAndLogToFirebase();
    }

    static bool IsUserInGDPRGeography() {
        IAdsService* service = Service();
        return service != nullptr && service->IsUserInGDPRGeography();
    }
    static void ShowConsentForm(std::function<void(bool)> onShownSuccess) {
        if (IAdsService* service = Service())
            service->ShowConsentForm(std::move(onShownSuccess));
        else if (onShownSuccess)
            onShownSuccess(false);
    }
    static void ShowMediationDebugger() {
        if (IAdsService* service = Service())
            service->ShowMediationDebugger();
    }

private:
    struct ServiceSlot : Singleton<ServiceSlot> {
        IAdsService* service = nullptr;
    };
};

} // namespace game
