#pragma once
// The ad-mediation service as the ads layer sees it: initialisation, per-format load, show and
// readiness by ad unit id, banners, the consent geography and prompt, and the debugger, with
// the notifications the service sends back.

#include <functional>
#include <optional>
#include <string>

namespace sdk {

/// The full-screen formats; banners have their own calls.
enum class MediationFormat { Interstitial = 0, Rewarded = 1, AppOpen = 2 };

/// Where the user stands under the consent rules, as the service's configuration reports it.
enum class ConsentGeography { Unknown = 0, Gdpr = 1, Other = 2 };

/// Where a banner sits on the screen.
enum class BannerAnchor { TopCenter, BottomCenter, TopLeft, TopRight, BottomLeft, BottomRight };

/// Error codes of load and display failures, as the real service numbers them.
struct MediationErrorCode {
    static constexpr int NO_FILL = 204;
    static constexpr int TIMEOUT = -1001;
    static constexpr int NO_NETWORK = -1009;
    static constexpr int INVALID_AD_UNIT = -5001;
    static constexpr int DISPLAY_FAILED = -23;
    static constexpr int AD_NOT_READY = -24;
    static constexpr int CONSENT_NOT_REQUIRED = -7001;
};

struct MediationError {
    int code = 0;
    std::string message;
};

/// What the service tells about one ad: its unit, the network that served it, the revenue of
/// the impression in US dollars and how exact that figure is ("exact", "estimated",
/// "publisher_defined" or "undefined").
struct MediationAdInfo {
    std::string adUnitId;
    std::string networkName;
    double revenue = 0.0;
    std::string revenuePrecision = "undefined";
};

/// A banner's rectangle in screen pixels (origin top-left).
struct BannerLayout {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// Notifications of one full-screen format. Every one arrives on the service's own thread,
/// some time after the call that caused it; a member left empty is skipped.
struct FullscreenAdListener {
    std::function<void(const std::string& adUnitId, const MediationAdInfo& info)> onLoaded;
    std::function<void(const std::string& adUnitId, const MediationError& error)> onLoadFailed;
    std::function<void(const std::string& adUnitId, const MediationAdInfo& info)> onDisplayed;
    std::function<void(const std::string& adUnitId, const MediationError& error, const MediationAdInfo& info)>
        onDisplayFailed;
    std::function<void(const std::string& adUnitId, const MediationAdInfo& info)> onClicked;
    /// The ad left the screen (closed by the user or at its end).
    std::function<void(const std::string& adUnitId, const MediationAdInfo& info)> onHidden;
    std::function<void(const std::string& adUnitId, const MediationAdInfo& info)> onRevenuePaid;
    /// Rewarded ads only: the ad was watched to its end. It may come before or after onHidden.
    std::function<void(const std::string& adUnitId, const MediationAdInfo& info)> onRewardReceived;
};

/// Banner notifications, on the service's thread. A banner refreshes by itself while auto
/// refresh is on and reports every refresh as loaded again.
struct BannerAdListener {
    std::function<void(const std::string& adUnitId, const MediationAdInfo& info)> onLoaded;
    std::function<void(const std::string& adUnitId, const MediationError& error)> onLoadFailed;
    std::function<void(const std::string& adUnitId, const MediationAdInfo& info)> onClicked;
    std::function<void(const std::string& adUnitId, const MediationAdInfo& info)> onRevenuePaid;
    std::function<void(const std::string& adUnitId, const MediationAdInfo& info)> onExpanded;
    std::function<void(const std::string& adUnitId, const MediationAdInfo& info)> onCollapsed;
};

/// Every call is made on the main game thread (shows draw on screen). A real binding and the
/// stand-in implement it.
class IMediationService {
public:
    virtual ~IMediationService() = default;

    /// Starts the service; `onInitialized` comes once, on the service's thread. In a consent
    /// region the consent prompt is shown first and answered before the service reports.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void ShowMediationDebugger() = 0;

    /// Sets the notifications of one format (replacing any earlier ones).
    virtual void SetListener(MediationFormat format, FullscreenAdListener listener) = 0;
    virtual void LoadAd(MediationFormat format, const std::string& adUnitId) = 0;
    virtual void ShowAd(MediationFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(MediationFormat format, const std::string& adUnitId) const = 0;

    virtual void SetBannerListener(BannerAdListener listener) = 0;
    /// Creates the banner of a unit at an anchor and starts loading it (hidden until shown).
    virtual void CreateBanner(const std::string& adUnitId, BannerAnchor anchor) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void StartBannerAutoRefresh(const std::string& adUnitId) = 0;
    virtual void StopBannerAutoRefresh(const std::string& adUnitId) = 0;
    virtual void LoadBanner(const std::string& adUnitId) = 0;
    virtual BannerLayout GetBannerLayout(const std::string& adUnitId) const = 0;
    /// Screen pixels per density-independent point.
    virtual float ScreenDensity() const = 0;

    virtual ConsentGeography GetConsentGeography() const = 0;
    /// Shows the consent prompt to a user who has already started the app once; `onDone`
    /// comes once on the service's thread, with an error when the prompt could not be shown.
    virtual void ShowConsentPromptForExistingUser(std::function<void(std::optional<MediationError>)> onDone) = 0;
};

} // namespace sdk
