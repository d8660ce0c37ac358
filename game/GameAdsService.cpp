/*
 * Passes calls both ways between the game and its ads layer: the screens' requests go to the
 * current TarvikAdsManager, and the ads layer's questions go to the remote-config, analytics,
 * revenue and settings helpers. The manager is looked up on each request instead of being stored,
 * so a request made while there is none must still end well. Interstitial, rewarded and
 * initialization requests then run their callback at once, while banner and debugger requests do
 * nothing. The state kept here is the offline flag and what is needed to tell an unavailable
 * rewarded ad from one the player left early.
 */
#include "game/GameAdsService.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/device/NetworkReachability.h"
#include "game/ads/PlacementIDs.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/ads/TarvikAdsManagerCallbacks.h"
#include "game/services/AppsFlyerWrapper.h"
#include "game/services/FirebaseManager.h"
#include "game/services/FirebaseRemoteConfigHelper.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/SdkServices.h"
#include "game/services/TrackingManager.h"

namespace game {

// Answered by the remote configuration alone, so it needs no ads manager.
bool GameAdsService::CanShowInterstial() { return RemoteConfigController::CanShowInterstial(); }

// With no manager the callback runs before this returns, so a screen waiting for the ad to close
// still moves on.
void GameAdsService::ShowInterstitial(const std::string& placement, std::function<void()> onClosed) {
    if (TarvikAdsManager* manager = TarvikAdsManager::Instance())
        manager->ShowInterstitial(placement, std::move(onClosed));
    else if (onClosed)
        onClosed();
}

void GameAdsService::ShowRewarded(const std::string& placement, std::function<void(bool)> onFinished) {
    TarvikAdsManager* manager = TarvikAdsManager::Instance();
    if (manager == nullptr) {
        if (onFinished)
            onFinished(false);
        return;
    }
    // Subscribes on the first rewarded request and just once: a second subscription would count
    // one display twice. Displays from before that moment are missed harmlessly, because only the
    // difference between two readings of the counter is used.
    if (!_listening) {
        _listening = true;
        TarvikAdsManagerCallbacks::Get().Rewarded.OnRewardedDisplayedEvent.Add([this](const AdData&) {
            ++_rewardedDisplays;
        });
    }
    // "Not available" is a false answer with no rewarded ad put on screen since the request.
    const int displaysBefore = _rewardedDisplays;
    // With a count of 3 at the request, an ad shown and left early answers false at a count of 4,
    // so nothing more happens. If no ad came up the count is still 3, and the not-available
    // callback runs after onFinished(false).
    manager->ShowReward(placement, [this, displaysBefore, onFinished = std::move(onFinished)](bool earned) {
        if (onFinished)
            onFinished(earned);
        if (!earned && _rewardedDisplays == displaysBefore && _onRewardedNotAvailable)
            _onRewardedNotAvailable();
    });
}

void GameAdsService::TrackNumberOfRewardShownAndLogToFirebase() {
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->TrackNumberOfRewardShownAndLogToFirebase();
}

void GameAdsService::Initialize(std::function<void(bool)> onDone) {
    if (TarvikAdsManager* manager = TarvikAdsManager::Instance())
        manager->Initialize(std::move(onDone));
    else if (onDone)
        onDone(false);
}

void GameAdsService::ShowBanner() {
    // These arguments are fixed, so repeated calls ask for the same banner; AbstractBanner
    // compares exactly these values to decide between showing the existing banner and loading a
    // new one.
    if (TarvikAdsManager* manager = TarvikAdsManager::Instance())
        manager->ShowBanner(std::string(PlacementIDs::Banner_Common), false, BannerSize::Adaptive, BannerPosition::Bottom);
}

void GameAdsService::HideBanner() {
    if (TarvikAdsManager* manager = TarvikAdsManager::Instance())
        manager->HideBanner();
}

bool GameAdsService::IsUserInGDPRGeography() {
    TarvikAdsManager* manager = TarvikAdsManager::Instance();
    // False also stands for "no manager yet", not just for a user outside the region.
    return manager != nullptr && manager->IsUserInGDPRGeography();
}

void GameAdsService::ShowConsentForm(std::function<void(bool)> onShown) {
    if (TarvikAdsManager* manager = TarvikAdsManager::Instance())
        manager->ShowConsentForm(std::move(onShown));
}

void GameAdsService::ShowMediationDebugger() {
    if (TarvikAdsManager* manager = TarvikAdsManager::Instance())
        manager->OpenDebuggerMenu();
}

void GameAdsService::SetOnRewardedNotAvailable(std::function<void()> onNotAvailable) {
    _onRewardedNotAvailable = std::move(onNotAvailable);
}

int GameAdsService::GetRemoteInt(const std::string& key, int defaultValue) {
    return FirebaseRemoteConfigHelper::GetInt(key, defaultValue);
}
bool GameAdsService::GetRemoteBool(const std::string& key, bool defaultValue) {
    return FirebaseRemoteConfigHelper::GetBool(key, defaultValue);
}
std::string GameAdsService::GetRemoteString(const std::string& key, const std::string& defaultValue) {
    return FirebaseRemoteConfigHelper::GetString(key, defaultValue);
}

void GameAdsService::WhenRemoteFetchEnded(std::function<void(bool)> onEnded) {
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
        FirebaseRemoteConfigHelper::FetchCallback([onEnded = std::move(onEnded)](bool success) {
            if (onEnded)
                onEnded(success);
        }));
}

void GameAdsService::LogEvent(const std::string& name, const std::vector<AdsEventParameter>& parameters) {
    std::vector<AnalyticsParameter> converted;
    for (const auto& p : parameters) {
        // A parameter holds either text or a double; the type decides which analytics parameter is
        // built, and numbers are sent as floats.
        if (const auto* text = std::get_if<std::string>(&p.value))
            converted.push_back(AnalyticsParameter::Text(p.name, *text));
        else
            converted.push_back(AnalyticsParameter::Float(p.name, std::get<double>(p.value)));
    }
    if (converted.empty())
        FirebaseManager::LogEvent(name);
    else
        FirebaseManager::LogEvent(name, converted);
}

void GameAdsService::TrackRevenue(bool max, double value, const std::string& currency,
                                  const std::map<std::string, std::string>& data) {
    sdk::TextMap map(data.begin(), data.end());
    if (max)
        AppsFlyerWrapper::TrackRevenueMAX(value, currency, "", map);
    else
        AppsFlyerWrapper::TrackRevenueAdmob(value, currency, "", map);
}

engine::ISettingsStore* GameAdsService::Settings() { return SdkServices::Get().settings; }

bool GameAdsService::CanConnectToInternet() {
    // The offline profile wins over whatever the device reports. Otherwise the runtime's Device is
    // asked first, so a reachability override set on it counts here too; direct detection serves
    // when there is no runtime or no device. Any state other than NotReachable counts as
    // connected.
    if (_offline)
        return false;
    engine::Runtime* runtime = engine::Runtime::Current();
    engine::Device* device = runtime != nullptr ? runtime->GetSystem<engine::Device>() : nullptr;
    engine::NetworkReachability reachability =
        device != nullptr ? device->Reachability() : engine::DetectNetworkReachability();
    return reachability != engine::NetworkReachability::NotReachable;
}

} // namespace game
