/*
 * Imitates an ad service: outcomes are drawn from a seeded profile and told to listeners by jobs
 * on the service's thread. A full-screen ad goes from LoadAd through StartLoad to a ready unit,
 * which ShowAd uses up and hands to the presenter; a banner load that succeeds posts its own
 * refresh. Main-thread calls and jobs share their state under one mutex that a thread cannot lock
 * twice, so it is released before a listener, the presenter or another method that locks it is
 * called.
 */
#include "sdk/mediation/StandInMediation.h"

#include <sstream>

#include "engine/core/Runtime.h"

namespace sdk {

namespace {
// A notification follows the moment that causes it by this much of the service's time.
constexpr double NOTIFY_DELAY = 0.05;
constexpr double BANNER_WIDTH_DP = 320.0;
constexpr double BANNER_REVENUE = 0.00042;
constexpr double BANNER_HEIGHT_DP = 50.0;
// The density the stand-in reports: a phone 360 points wide.
constexpr double SCREEN_WIDTH_DP = 360.0;

const char* FormatName(MediationFormat format) {
    switch (format) {
    case MediationFormat::Rewarded:
        return "rewarded";
    case MediationFormat::AppOpen:
        return "app open";
    default:
        return "interstitial";
    }
}

TestAdKind KindOf(MediationFormat format) {
    switch (format) {
    case MediationFormat::Rewarded:
        return TestAdKind::Rewarded;
    case MediationFormat::AppOpen:
        return TestAdKind::AppOpen;
    default:
        return TestAdKind::Interstitial;
    }
}
} // namespace

// The initializers read _options, not the parameter, which has been moved from by then. This works
// because _options is declared before the members that use it.
StandInMediation::StandInMediation(engine::Runtime& runtime, StandInMediationOptions options)
    : _runtime(runtime), _options(std::move(options)), _consentAnswered(!_options.profile.consentRegion),
      _random(_options.profile.seed), _presenter(runtime), _thread(_options.drivenClock) {}

StandInMediation::~StandInMediation() { _thread.Stop(); }

void StandInMediation::Initialize(std::function<void()> onInitialized) {
    // The flag is set before the callback, so GetConsentGeography already has its final answer if
    // onInitialized asks for it.
    auto report = [this, onInitialized = std::move(onInitialized)] {
        {
            std::lock_guard lock(_mutex);
            _initialized = true;
        }
        if (onInitialized)
            onInitialized();
    };
    if (!_options.profile.consentRegion) {
        {
            std::lock_guard lock(_mutex);
            _consentAnswered = true;
        }
        _thread.Post(_options.profile.initDelaySeconds, std::move(report));
        return;
    }
    // In the consent region the service asks first and starts only once the user answered;
    // loads asked for meanwhile wait for the answer.
    _presenter.Present(TestAdKind::ConsentPrompt, "consent", _options.profile.consentPromptSeconds, 0.0,
                       _options.autoCloseAds,
                       [this, report = std::move(report)](bool) mutable {
                           std::vector<std::pair<MediationFormat, std::string>> held;
                           {
                               // The flag and the list change under one lock, so a load asked for
                               // at this moment is either in held or sees the flag and starts by
                               // itself. StartLoad locks the mutex again, which is why the loop
                               // runs on the swapped-out list after this block.
                               std::lock_guard lock(_mutex);
                               _consentAnswered = true;
                               held.swap(_heldLoads);
                           }
                           _thread.Post(_options.profile.initDelaySeconds, std::move(report));
                           for (auto& [format, unit] : held)
                               StartLoad(format, unit);
                       },
                       nullptr);
}

void StandInMediation::SetUserId(const std::string& userId) {
    std::lock_guard lock(_mutex);
    _userId = userId;
}

std::string StandInMediation::UserId() const {
    std::lock_guard lock(_mutex);
    return _userId;
}

void StandInMediation::ShowMediationDebugger() {
    std::ostringstream listing;
    {
        std::lock_guard lock(_mutex);
        for (const auto& [key, unit] : _units)
            listing << FormatName(static_cast<MediationFormat>(key.first)) << " " << key.second << ": "
                    << unit.lastResult << "\n";
        for (const auto& [id, banner] : _banners)
            listing << "banner " << id << ": " << banner.lastResult << "\n";
    }
    std::string text = listing.str();
    _presenter.ShowDebugger(text.empty() ? "No ad unit requested yet" : text);
}

void StandInMediation::SetListener(MediationFormat format, FullscreenAdListener listener) {
    std::lock_guard lock(_mutex);
    _listeners[static_cast<size_t>(format)] = std::move(listener);
}

// Gives a copy, so the listener is called with the mutex free and may itself call LoadAd or
// ShowAd. Jobs ask for it when they run, not when they are posted: a listener set in between
// receives the notification.
FullscreenAdListener StandInMediation::ListenerOf(MediationFormat format) const {
    std::lock_guard lock(_mutex);
    return _listeners[static_cast<size_t>(format)];
}

BannerAdListener StandInMediation::BannerListenerCopy() const {
    std::lock_guard lock(_mutex);
    return _bannerListener;
}

double StandInMediation::Revenue(MediationFormat format) const {
    switch (format) {
    case MediationFormat::Rewarded:
        return 0.021;
    case MediationFormat::AppOpen:
        return 0.0085;
    default:
        return 0.0132;
    }
}

MediationAdInfo StandInMediation::InfoFor(MediationFormat format, const std::string& adUnitId) const {
    MediationAdInfo info;
    info.adUnitId = adUnitId;
    info.networkName = NETWORK_NAME;
    info.revenue = Revenue(format);
    info.revenuePrecision = format == MediationFormat::Rewarded ? "estimated" : "exact";
    return info;
}

// Returns nullopt when the load will succeed. The fixed causes come first and use no random
// number. After them a rate of 0.3 fails about three loads in ten, split evenly over three errors.
// The kind of error takes a second draw from the same generator, so changing the number or order
// of draws changes later outcomes for the same seed.
std::optional<MediationError> StandInMediation::DrawLoadFailure(const std::string& adUnitId) {
    if (adUnitId.empty())
        return MediationError{MediationErrorCode::INVALID_AD_UNIT, "Ad unit id is empty"};
    if (_options.profile.offline)
        return MediationError{MediationErrorCode::NO_NETWORK, "No network connection"};
    if (!_options.profile.fill)
        return MediationError{MediationErrorCode::NO_FILL, "No fill"};
    if (_options.profile.failureRate > 0.0) {
        // Refreshes draw on the service's thread, requests on the main thread.
        std::lock_guard lock(_mutex);
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        if (chance(_random) < _options.profile.failureRate) {
            switch (std::uniform_int_distribution<int>(0, 2)(_random)) {
            case 0:
                return MediationError{MediationErrorCode::NO_FILL, "No fill"};
            case 1:
                return MediationError{MediationErrorCode::TIMEOUT, "Ad request timed out"};
            default:
                return MediationError{MediationErrorCode::NO_NETWORK, "No network connection"};
            }
        }
    }
    return std::nullopt;
}

// A held load is not yet counted in _loadsStarted and its outcome is not yet drawn. A unit asked
// for twice is held twice.
void StandInMediation::LoadAd(MediationFormat format, const std::string& adUnitId) {
    {
        std::lock_guard lock(_mutex);
        if (!_consentAnswered) {
            _heldLoads.emplace_back(format, adUnitId);
            return;
        }
    }
    StartLoad(format, adUnitId);
}

// The outcome is drawn here, at the call, and carried into the job, so the generator is used in
// the order of the requests and not in the order the answers fall due.
void StandInMediation::StartLoad(MediationFormat format, const std::string& adUnitId) {
    std::optional<MediationError> failure = DrawLoadFailure(adUnitId);
    {
        std::lock_guard lock(_mutex);
        ++_loadsStarted;
        UnitState& unit = _units[{static_cast<int>(format), adUnitId}];
        unit.loading = true;
        unit.lastResult = "loading";
    }
    // A success and a no-fill take the full latency, a timeout twice that, and the other errors
    // come almost at once. With a latency of 1.5 s that makes 1.5 s, 3 s and 0.05 s.
    double delay = failure && failure->code != MediationErrorCode::NO_FILL ? NOTIFY_DELAY
                                                                           : _options.profile.loadLatencySeconds;
    if (failure && failure->code == MediationErrorCode::TIMEOUT)
        delay = _options.profile.loadLatencySeconds * 2.0;
    _thread.Post(delay, [this, format, adUnitId, failure] {
        MediationAdInfo info = InfoFor(format, adUnitId);
        {
            std::lock_guard lock(_mutex);
            UnitState& unit = _units[{static_cast<int>(format), adUnitId}];
            unit.loading = false;
            unit.ready = !failure;
            // Now locks the thread's own mutex inside this one. Jobs run with that mutex released,
            // so the two are not taken in the opposite order here. An ad loaded at 10 s with an
            // expiry of 60 s is ready until just before 70 s.
            unit.expiresAt = _thread.Now() + _options.profile.adExpirySeconds;
            unit.lastResult = failure ? "failed " + std::to_string(failure->code) + " " + failure->message : "loaded";
        }
        FullscreenAdListener listener = ListenerOf(format);
        if (failure) {
            if (listener.onLoadFailed)
                listener.onLoadFailed(adUnitId, *failure);
        } else if (listener.onLoaded) {
            listener.onLoaded(adUnitId, info);
        }
    });
}

// Uses find instead of the index operator, so a question about an unknown unit answers false
// without adding an entry that the debugger would list.
bool StandInMediation::IsAdReady(MediationFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(_mutex);
    auto it = _units.find({static_cast<int>(format), adUnitId});
    return it != _units.end() && it->second.ready && _thread.Now() < it->second.expiresAt;
}

// The caller gets no result; success and failure both come through the listener. The display
// failure is drawn only for a ready ad, so showing an unready one leaves the generator where it
// was.
void StandInMediation::ShowAd(MediationFormat format, const std::string& adUnitId) {
    MediationAdInfo info = InfoFor(format, adUnitId);
    std::optional<MediationError> failure;
    if (!IsAdReady(format, adUnitId)) {
        failure = MediationError{MediationErrorCode::AD_NOT_READY, "Ad is not ready"};
    } else if (_options.profile.failureRate > 0.0) {
        std::lock_guard lock(_mutex);
        if (std::uniform_real_distribution<double>(0.0, 1.0)(_random) < _options.profile.failureRate)
            failure = MediationError{MediationErrorCode::DISPLAY_FAILED, "The ad could not be displayed"};
    }
    {
        std::lock_guard lock(_mutex);
        UnitState& unit = _units[{static_cast<int>(format), adUnitId}];
        unit.ready = false; // an ad is shown once, or lost with a failed display
        unit.lastResult = failure ? "display failed " + std::to_string(failure->code) : "shown";
    }
    if (failure) {
        _thread.Post(NOTIFY_DELAY, [this, format, adUnitId, info, failure] {
            FullscreenAdListener listener = ListenerOf(format);
            if (listener.onDisplayFailed)
                listener.onDisplayFailed(adUnitId, *failure, info);
        });
        return;
    }
    const MediationProfile& p = _options.profile;
    double length = format == MediationFormat::Rewarded  ? p.rewardedSeconds
                    : format == MediationFormat::AppOpen ? p.appOpenSeconds
                                                         : p.interstitialSeconds;
    double closeAfter = format == MediationFormat::AppOpen ? 1.0 : p.interstitialCloseAfterSeconds;
    _presenter.Present(
        KindOf(format), adUnitId, length, closeAfter, _options.autoCloseAds,
        [this, format, adUnitId, info](bool watchedToEnd) {
            // Reward and hidden are separate jobs, so their order follows the profile. With
            // rewardAfterCloseSeconds at 0.3, hidden comes 0.05 s after the close and the reward
            // at 0.35 s; at 0 the reward comes first, because it is posted first.
            if (format == MediationFormat::Rewarded && watchedToEnd) {
                double at = NOTIFY_DELAY + _options.profile.rewardAfterCloseSeconds;
                _thread.Post(at, [this, adUnitId, info] {
                    FullscreenAdListener listener = ListenerOf(MediationFormat::Rewarded);
                    if (listener.onRewardReceived)
                        listener.onRewardReceived(adUnitId, info);
                });
            }
            _thread.Post(NOTIFY_DELAY, [this, format, adUnitId, info] {
                FullscreenAdListener listener = ListenerOf(format);
                if (listener.onHidden)
                    listener.onHidden(adUnitId, info);
            });
        },
        [this, format, adUnitId, info] {
            _thread.Post(NOTIFY_DELAY, [this, format, adUnitId, info] {
                FullscreenAdListener listener = ListenerOf(format);
                if (listener.onClicked)
                    listener.onClicked(adUnitId, info);
            });
        });
    _thread.Post(NOTIFY_DELAY, [this, format, adUnitId, info] {
        FullscreenAdListener listener = ListenerOf(format);
        if (listener.onDisplayed)
            listener.onDisplayed(adUnitId, info);
        if (listener.onRevenuePaid)
            listener.onRevenuePaid(adUnitId, info);
    });
}

void StandInMediation::SetBannerListener(BannerAdListener listener) {
    std::lock_guard lock(_mutex);
    _bannerListener = std::move(listener);
}

void StandInMediation::CreateBanner(const std::string& adUnitId, BannerAnchor anchor) {
    uint64_t generation;
    {
        std::lock_guard lock(_mutex);
        // An entry that already exists is reused and keeps its adaptive and auto-refresh settings.
        // Raising its generation makes load jobs already posted for it stale.
        BannerState& banner = _banners[adUnitId];
        banner.anchor = anchor;
        banner.visible = false;
        generation = ++banner.generation;
    }
    _presenter.HideBanner();
    StartBannerLoad(adUnitId, generation, _options.profile.loadLatencySeconds);
}

// Posts one load, whose job calls this method again for the next refresh with the refresh interval
// as the delay. A refresh therefore has its outcome drawn, and is counted, when it is scheduled
// and not when it falls due.
void StandInMediation::StartBannerLoad(const std::string& adUnitId, uint64_t generation, double delay) {
    std::optional<MediationError> failure = DrawLoadFailure(adUnitId);
    {
        std::lock_guard lock(_mutex);
        ++_loadsStarted;
    }
    _thread.Post(delay, [this, adUnitId, generation, failure] {
        bool refresh = false;
        bool visible = false;
        {
            std::lock_guard lock(_mutex);
            auto it = _banners.find(adUnitId);
            if (it == _banners.end() || it->second.generation != generation)
                return; // destroyed or made anew meanwhile
            it->second.lastResult = failure ? "failed " + std::to_string(failure->code) : "loaded";
            // Stays set once a load has succeeded: a failed refresh does not take away the banner
            // loaded before it.
            it->second.loaded = it->second.loaded || !failure;
            refresh = it->second.autoRefresh;
            visible = it->second.visible;
        }
        BannerAdListener listener = BannerListenerCopy();
        if (failure) {
            if (listener.onLoadFailed)
                listener.onLoadFailed(adUnitId, *failure);
        } else {
            MediationAdInfo info = InfoFor(MediationFormat::Interstitial, adUnitId);
            info.revenue = BANNER_REVENUE;
            if (listener.onLoaded)
                listener.onLoaded(adUnitId, info);
            // A load that ends while the banner is hidden pays nothing here; ShowBanner pays when
            // it brings the banner up. A banner shown before its first load ended is paid here
            // instead. Both sides decide under the lock, so one impression is not paid twice.
            if (visible && listener.onRevenuePaid)
                listener.onRevenuePaid(adUnitId, info);
        }
        // A failure ends the chain of refreshes; LoadBanner or CreateBanner starts a new one.
        if (refresh && !failure)
            StartBannerLoad(adUnitId, generation, _options.profile.bannerRefreshSeconds);
    });
}

void StandInMediation::DestroyBanner(const std::string& adUnitId) {
    bool existed;
    {
        std::lock_guard lock(_mutex);
        existed = _banners.erase(adUnitId) > 0;
    }
    if (existed)
        _presenter.HideBanner();
}

void StandInMediation::ShowBanner(const std::string& adUnitId) {
    bool impression = false;
    {
        std::lock_guard lock(_mutex);
        auto it = _banners.find(adUnitId);
        if (it == _banners.end())
            return;
        // A loaded banner coming on screen is an impression; refreshes pay while it stays.
        impression = it->second.loaded && !it->second.visible;
        it->second.visible = true;
    }
    if (impression)
        _thread.Post(NOTIFY_DELAY, [this, adUnitId] {
            BannerAdListener listener = BannerListenerCopy();
            MediationAdInfo info = InfoFor(MediationFormat::Interstitial, adUnitId);
            info.revenue = BANNER_REVENUE;
            if (listener.onRevenuePaid)
                listener.onRevenuePaid(adUnitId, info);
        });
    _presenter.ShowBanner(adUnitId, GetBannerLayout(adUnitId), [this, adUnitId] {
        _thread.Post(NOTIFY_DELAY, [this, adUnitId] {
            BannerAdListener listener = BannerListenerCopy();
            if (listener.onClicked)
                listener.onClicked(adUnitId, InfoFor(MediationFormat::Interstitial, adUnitId));
        });
    });
}

void StandInMediation::HideBanner(const std::string& adUnitId) {
    {
        std::lock_guard lock(_mutex);
        auto it = _banners.find(adUnitId);
        if (it == _banners.end())
            return;
        it->second.visible = false;
    }
    _presenter.HideBanner();
}

void StandInMediation::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                               const std::string& value) {
    std::lock_guard lock(_mutex);
    // Other keys are ignored, and so is a banner not created yet. A value other than these two
    // spellings switches adaptive off. Set it before ShowBanner, which works out the layout it
    // passes on.
    if (key == "adaptive_banner")
        if (auto it = _banners.find(adUnitId); it != _banners.end())
            it->second.adaptive = value == "True" || value == "true";
}

void StandInMediation::StartBannerAutoRefresh(const std::string& adUnitId) {
    std::lock_guard lock(_mutex);
    if (auto it = _banners.find(adUnitId); it != _banners.end())
        it->second.autoRefresh = true;
}

// The flag is read when a load finishes: a refresh already posted still runs and notifies, but no
// further one follows it.
void StandInMediation::StopBannerAutoRefresh(const std::string& adUnitId) {
    std::lock_guard lock(_mutex);
    if (auto it = _banners.find(adUnitId); it != _banners.end())
        it->second.autoRefresh = false;
}

void StandInMediation::LoadBanner(const std::string& adUnitId) {
    uint64_t generation;
    {
        std::lock_guard lock(_mutex);
        auto it = _banners.find(adUnitId);
        if (it == _banners.end())
            return;
        // The new generation makes a waiting refresh stale, so this load replaces the chain and
        // the banner does not refresh on two chains at once.
        generation = ++it->second.generation;
    }
    StartBannerLoad(adUnitId, generation, _options.profile.loadLatencySeconds);
}

// A screen 1080 pixels wide gives 1080 / 360 = 3. While the width is not above zero the answer is
// 1, so sizes do not collapse to nothing.
float StandInMediation::ScreenDensity() const {
    int width = _runtime.GetScreen().Width();
    return width > 0 ? static_cast<float>(width / SCREEN_WIDTH_DP) : 1.0f;
}

// Works in pixels, with y counted from the top. On a 1080 by 1920 screen the density is 3, so a
// bottom-center banner is 320 * 3 = 960 wide and 50 * 3 = 150 high, at x = (1080 - 960) / 2 = 60
// and y = 1920 - 150 = 1770. An adaptive one is 1080 wide at x = 0. An unknown id gives a default
// layout.
BannerLayout StandInMediation::GetBannerLayout(const std::string& adUnitId) const {
    BannerAnchor anchor = BannerAnchor::BottomCenter;
    bool adaptive = false;
    {
        std::lock_guard lock(_mutex);
        auto it = _banners.find(adUnitId);
        if (it == _banners.end())
            return {};
        anchor = it->second.anchor;
        adaptive = it->second.adaptive;
    }
    const float density = ScreenDensity();
    const float screenW = static_cast<float>(_runtime.GetScreen().Width());
    const float screenH = static_cast<float>(_runtime.GetScreen().Height());
    BannerLayout layout;
    layout.width = adaptive ? screenW : static_cast<float>(BANNER_WIDTH_DP) * density;
    layout.height = static_cast<float>(BANNER_HEIGHT_DP) * density;
    bool top = anchor == BannerAnchor::TopCenter || anchor == BannerAnchor::TopLeft || anchor == BannerAnchor::TopRight;
    layout.y = top ? 0.0f : screenH - layout.height;
    if (anchor == BannerAnchor::TopLeft || anchor == BannerAnchor::BottomLeft)
        layout.x = 0.0f;
    else if (anchor == BannerAnchor::TopRight || anchor == BannerAnchor::BottomRight)
        layout.x = screenW - layout.width;
    else
        layout.x = (screenW - layout.width) * 0.5f;
    return layout;
}

ConsentGeography StandInMediation::GetConsentGeography() const {
    // The region comes with the service's configuration, which the stand-in knows from its
    // profile; outside it the answer is known once the service has started.
    if (_options.profile.consentRegion)
        return ConsentGeography::Gdpr;
    std::lock_guard lock(_mutex);
    return _initialized ? ConsentGeography::Other : ConsentGeography::Unknown;
}

bool StandInMediation::ConsentAnswered() const {
    std::lock_guard lock(_mutex);
    return _consentAnswered;
}

// Counts full-screen loads, banner loads and banner refreshes alike, whatever their outcome.
int StandInMediation::LoadsStarted() const {
    std::lock_guard lock(_mutex);
    return _loadsStarted;
}

// Refusals also go through the service's thread after the notify delay, so onDone is not called
// from inside this method. Being offline is checked before the region. This prompt leaves
// _consentAnswered as it is.
void StandInMediation::ShowConsentPromptForExistingUser(std::function<void(std::optional<MediationError>)> onDone) {
    auto answer = [this](std::function<void(std::optional<MediationError>)> done, std::optional<MediationError> e) {
        _thread.Post(NOTIFY_DELAY, [done = std::move(done), e] {
            if (done)
                done(e);
        });
    };
    if (_options.profile.offline) {
        answer(std::move(onDone), MediationError{MediationErrorCode::NO_NETWORK, "The consent form is unavailable"});
        return;
    }
    if (GetConsentGeography() != ConsentGeography::Gdpr) {
        answer(std::move(onDone),
               MediationError{MediationErrorCode::CONSENT_NOT_REQUIRED, "Consent is not required for this user"});
        return;
    }
    // The presenter's flag is ignored: a closed prompt counts as answered. The callback is mutable
    // so that onDone can be moved out of its capture.
    _presenter.Present(TestAdKind::ConsentPrompt, "consent", _options.profile.consentPromptSeconds, 0.0,
                       _options.autoCloseAds,
                       [answer, onDone = std::move(onDone)](bool) mutable { answer(std::move(onDone), std::nullopt); },
                       nullptr);
}

} // namespace sdk
