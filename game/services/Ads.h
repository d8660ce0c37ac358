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
    /// Without a service the start is over at once.
    static void Initialize(std::function<void(bool)> onDone) {
        if (IAdsService* service = Service())
            service->Initialize(std::move(onDone));
        else if (onDone)
            onDone(false);
    }
    static void ShowBanner() {
        if (IAdsService* service = Service())
            service->ShowBanner();
    }
    static void HideBanner() {
        if (IAdsService* service = Service())
            service->HideBanner();
    }
    static bool IsUserInGDPRGeography() {
        IAdsService* service = Service();
        return service != nullptr && service->IsUserInGDPRGeography();
    }
    /// Without a service the prompt cannot show.
    static void ShowConsentForm(std::function<void(bool)> onShown) {
        if (IAdsService* service = Service())
            service->ShowConsentForm(std::move(onShown));
        else if (onShown)
            onShown(false);
    }
    static void SetOnRewardedNotAvailable(std::function<void()> onNotAvailable) {
        if (IAdsService* service = Service())
            service->SetOnRewardedNotAvailable(std::move(onNotAvailable));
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
