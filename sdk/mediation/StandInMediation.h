#pragma once
// The ad-mediation stand-in: loads, shows and banners with the real service's timing and
// failures, its notifications on a thread of its own, and test ads a person can see and close.

#include <array>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sdk/mediation/IMediationService.h"
#include "sdk/mediation/MediationProfile.h"
#include "sdk/mediation/SdkTaskThread.h"
#include "sdk/mediation/TestAdPresenter.h"

namespace engine {
class Runtime;
}

namespace sdk {

struct StandInMediationOptions {
    MediationProfile profile;
    /// The service's clock follows the game's frames (AdvanceTo) instead of real time: for
    /// headless runs on the virtual clock.
    bool drivenClock = false;
    /// Test ads close by themselves at the end of their length (headless runs: nobody taps).
    bool autoCloseAds = false;
};

/// Calls are made on the main thread with the runtime it was built for current; notifications
/// come on the service's thread (SdkTaskThread). Outcomes are drawn from the profile's seeded
/// generator in the order of the calls, so a headless run repeats exactly. Each full-screen ad
/// can be shown once; a shown card reports displayed and paid at once, then hidden (and, for a
/// rewarded ad watched to its end, the reward) when it closes. Destroy it before its runtime.
class StandInMediation : public IMediationService {
public:
    static constexpr const char* NETWORK_NAME = "StandInNetwork";

    StandInMediation(engine::Runtime& runtime, StandInMediationOptions options);
    ~StandInMediation() override;

    void Initialize(std::function<void()> onInitialized) override;
    void SetUserId(const std::string& userId) override;
    void ShowMediationDebugger() override;

    void SetListener(MediationFormat format, FullscreenAdListener listener) override;
    void LoadAd(MediationFormat format, const std::string& adUnitId) override;
    void ShowAd(MediationFormat format, const std::string& adUnitId) override;
    bool IsAdReady(MediationFormat format, const std::string& adUnitId) const override;

    void SetBannerListener(BannerAdListener listener) override;
    void CreateBanner(const std::string& adUnitId, BannerAnchor anchor) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
    void StartBannerAutoRefresh(const std::string& adUnitId) override;
    void StopBannerAutoRefresh(const std::string& adUnitId) override;
    void LoadBanner(const std::string& adUnitId) override;
    BannerLayout GetBannerLayout(const std::string& adUnitId) const override;
    float ScreenDensity() const override;

    ConsentGeography GetConsentGeography() const override;
    void ShowConsentPromptForExistingUser(std::function<void(std::optional<MediationError>)> onDone) override;

    /// Moves the driven clock to `seconds` of the game's real time and returns once every
    /// notification due by then was sent. Main thread.
    void AdvanceClock(double seconds) { _thread.AdvanceTo(seconds); }
    /// The card on screen (a test ad or the consent prompt) closes as if tapped; false when
    /// nothing shows.
    bool CloseShownAd() { return _presenter.CloseCurrent(); }
    TestAdPresenter& Presenter() { return _presenter; }
    const MediationProfile& Profile() const { return _options.profile; }
    bool ConsentAnswered() const;
    /// How many loads were started, for tests that check nothing loads too early.
    int LoadsStarted() const;
    /// The user id last set (never an ad secret).
    std::string UserId() const;

private:
    struct UnitState {
        bool loading = false;
        bool ready = false;
        double expiresAt = 0.0;
        std::string lastResult = "not requested";
    };
    struct BannerState {
        BannerAnchor anchor = BannerAnchor::BottomCenter;
        bool adaptive = false;
        bool autoRefresh = true;
        bool visible = false;
        bool loaded = false;
        uint64_t generation = 0;
        std::string lastResult = "created";
    };

    void StartLoad(MediationFormat format, const std::string& adUnitId);
    void StartBannerLoad(const std::string& adUnitId, uint64_t generation, double delay);
    std::optional<MediationError> DrawLoadFailure(const std::string& adUnitId);
    MediationAdInfo InfoFor(MediationFormat format, const std::string& adUnitId) const;
    FullscreenAdListener ListenerOf(MediationFormat format) const;
    BannerAdListener BannerListenerCopy() const;
    double Revenue(MediationFormat format) const;

    engine::Runtime& _runtime;
    StandInMediationOptions _options;
    mutable std::mutex _mutex;
    std::array<FullscreenAdListener, 3> _listeners;
    BannerAdListener _bannerListener;
    std::map<std::pair<int, std::string>, UnitState> _units;
    std::map<std::string, BannerState> _banners;
    std::vector<std::pair<MediationFormat, std::string>> _heldLoads;
    bool _initialized = false;
    bool _consentAnswered = false;
    int _loadsStarted = 0;
    std::string _userId;
    std::mt19937 _random;
    TestAdPresenter _presenter;
    SdkTaskThread _thread; // last: joined first, before the state its jobs touch goes
};

} // namespace sdk
