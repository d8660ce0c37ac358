#pragma once
// Joins the ads layer to the game: the screens' ads seam answered by the ads manager, and the
// ads layer's needs (remote values, analytics, revenue, settings, reachability) answered by
// the game's service wrappers.

#include <functional>
#include <string>

#include "game/ads/IAdsHost.h"
#include "game/services/IAdsService.h"

namespace game {

/// One per runtime, made by InstallGameAds. Main thread only. The interstitial rule the
/// screens ask first is the game's remote "show_inter_stage_played" (the levels played before
/// the first interstitial); the gap between two interstitials and the load time-out are the
/// ads layer's own remote values ("time_between_inter_sec", "ad_time_out").
class GameAdsService : public IAdsService, public IAdsHost {
public:
    /// `offline`: the ads profile stands for a device without network.
    explicit GameAdsService(bool offline = false) : _offline(offline) {}

    // IAdsService
    bool CanShowInterstial() override;
    void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) override;
    void ShowRewarded(const std::string& placement, std::function<void(bool)> onFinished) override;
    void TrackNumberOfRewardShownAndLogToFirebase() override;
    void Initialize(std::function<void(bool)> onDone) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsUserInGDPRGeography() override;
    void ShowConsentForm(std::function<void(bool)> onShown) override;
    void SetOnRewardedNotAvailable(std::function<void()> onNotAvailable) override;
    void ShowMediationDebugger() override;

    // IAdsHost
    int GetRemoteInt(const std::string& key, int defaultValue) override;
    bool GetRemoteBool(const std::string& key, bool defaultValue) override;
    std::string GetRemoteString(const std::string& key, const std::string& defaultValue) override;
    void WhenRemoteFetchEnded(std::function<void(bool)> onEnded) override;
    void LogEvent(const std::string& name, const std::vector<AdsEventParameter>& parameters) override;
    void TrackRevenue(bool max, double value, const std::string& currency,
                      const std::map<std::string, std::string>& data) override;
    engine::ISettingsStore* Settings() override;
    bool CanConnectToInternet() override;

private:
    bool _offline;
    std::function<void()> _onRewardedNotAvailable;
    int _rewardedDisplays = 0; ///< rewarded ads put on screen so far
    bool _listening = false;
};

} // namespace game
