#pragma once
// The ads manager's setting records: plain data set on its template, read live by the format
// components (a write through the manager's accessors takes effect at once).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "game/ads/AdTypes.h"

namespace game {

struct SettingData {
    float FirebaseTimeout = 5.0f;            ///< seconds: longest wait for the remote values at start
    float AdInitializeTimeout = 7.0f;        ///< seconds: longest wait for the network's start
    float ConsentFlowInitializeTimeout = 15.0f; ///< seconds added to that wait in a consent region
    bool PauseTimeWhenShowAd = true;
    bool ToggleLoadingWhenShowAd = true;
    std::string LoadingUIPrefab;             ///< template path of the loading overlay; empty: none
    bool UseDefaultTracking = true;
    std::vector<AdFormat> PreloadAds{AdFormat::OpenAd, AdFormat::Interstitial, AdFormat::Rewarded};
};

/// Remote keys and the values used when the remote service has none.
struct RemoteConfigSettingData {
    std::string ads_Placement_Config_Key = "ads_placement_config_2";
    std::string ad_time_out_key = "ad_time_out";
    std::string time_between_inter_sec_key = "time_between_inter_sec";
    std::string session_before_first_openAd_key = "session_before_first_openAd";
    std::string is_using_collapsible_key = "is_using_collapsible";
    int AD_LOAD_TIME_OUT = 7;
    int TIME_BETWEEN_INTER_SEC = 20;
    int SESSION_BEFORE_FIRST_OPENAD = 2;
    bool IS_USING_COLLAPSIBLE = true;
};

struct SplashOpenSetting {
    std::string AppOpenAdPlacementID;
    std::string SplashInterAdPlacementID;
    float SplashOpenTimeout = 7.0f;
};

struct BannerSettingData {
    bool ReloadIfLoadedFail = true;
    int LoadFailedRetryAttempts = 6;
    bool ShowBannerBackGround = true;
    glm::vec2 BannerBorderSize{15.0f, 15.0f};
    engine::Color BackGroundColor{1.0f, 1.0f, 1.0f, 1.0f};
};

struct OpenAdSettingData {
    bool ReloadIfLoadedFail = true;
    bool ReloadAfterShow = true;
    int LoadFailedRetryAttempts = 6;
    float TimeIntervalBetweenAds = 5.0f; ///< seconds of game time after start before a resume ad
    bool ShowAdResume = true;
    std::string PlacementIdSplashResume = "402";
};

struct InterstitialSettingData {
    bool ReloadIfLoadedFail = true;
    bool ReloadAfterShow = true;
    int LoadFailedRetryAttempts = 6;
    bool WaitForLoadingAdIfNotReady = true;
};

struct RewardedSettingData {
    bool ReloadIfLoadedFail = true;
    int LoadFailedRetryAttempts = 6;
    int rewardedCacheAds = 1;
    /// Entries per ad unit: at least 1.
    int RewardedCacheAds() const { return rewardedCacheAds < 2 ? 1 : rewardedCacheAds; }
};

/// The wait before the next load after `attempts` consecutive failures: 2^min(limit, attempts)
/// seconds (2, 4, 8, ... 64 s with the default limit of 6).
float RetryDelaySeconds(int limit, int attempts);

} // namespace game
