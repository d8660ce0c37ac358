/*
 * Drives one banner unit through the mediation service. Loading subscribes to the service once,
 * then destroys and recreates the banner from the record's unit, position and size. Notifications
 * come back through the dispatcher: a queued action updates the record where there is something to
 * keep, then calls the base class's handler. Showing also measures the banner and stores its size
 * in the record. Calls that find no service skip the service's part.
 */
#include "game/ads/MaxBanner.h"

#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "game/ads/MaxAdInfoCopy.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/ThreadDispatcher.h"

namespace game {

namespace {
sdk::BannerAnchor AnchorOf(BannerPosition position) {
    switch (position) {
    case BannerPosition::Bottom:
        return sdk::BannerAnchor::BottomCenter;
    case BannerPosition::BottomLeft:
        return sdk::BannerAnchor::BottomLeft;
    case BannerPosition::BottomRight:
        return sdk::BannerAnchor::BottomRight;
    case BannerPosition::TopLeft:
        return sdk::BannerAnchor::TopLeft;
    case BannerPosition::TopRight:
        return sdk::BannerAnchor::TopRight;
    default:
        return sdk::BannerAnchor::TopCenter; // Top, Center and anything else
    }
}
} // namespace

void MaxBanner::RegisterHandlers() {
    sdk::IMediationService* service = MediationSdk::Service();
    // Without a service the flag stays false, so a later load tries again and CanShowBanner()
    // keeps answering false until then.
    if (isInitialized || service == nullptr)
        return;
    isInitialized = true;
    ThreadDispatcher::Poster post = ThreadDispatcher::Install(GetRuntime()).GetPoster();
    engine::Ref<MaxBanner> self = this;
    // Wraps a handler so that it runs from the dispatcher's queue; if the banner is gone by then,
    // the Ref resolves to null and the handler is dropped.
    auto queue = [post, self](auto handler) {
        post([self, handler = std::move(handler)] {
            if (MaxBanner* banner = self.Get())
                handler(*banner);
        });
    };
    sdk::BannerAdListener listener;
    // The information that comes with a load is ignored here; precision, unit, network name and
    // revenue reach the record with the paid notification.
    listener.onLoaded = [queue](const std::string&, const sdk::MediationAdInfo&) {
        queue([](MaxBanner& b) { b.OnBannerLoaded(); });
    };
    listener.onLoadFailed = [queue](const std::string&, const sdk::MediationError& error) {
        // The error is captured by copy because the queued action runs after the service's call,
        // and the reference it passed, may have ended.
        queue([error](MaxBanner& b) {
            MaxAdInfoCopy::Failed(b.bannerAdData.Data, error);
            b.OnBannerLoadFailed();
        });
    };
    listener.onClicked = [queue](const std::string&, const sdk::MediationAdInfo&) {
        queue([](MaxBanner& b) { b.OnBannerClicked(); });
    };
    listener.onRevenuePaid = [queue](const std::string&, const sdk::MediationAdInfo& info) {
        queue([info](MaxBanner& b) {
            // Passing true writes both revenue fields, so the loaded revenue equals that of the
            // latest paid impression.
            MaxAdInfoCopy::Paid(b.bannerAdData.Data, info, true);
            b.OnBannerPaid();
        });
    };
    listener.onExpanded = [queue](const std::string&, const sdk::MediationAdInfo&) {
        queue([](MaxBanner& b) { b.OnBannerExpanded(); });
    };
    listener.onCollapsed = [queue](const std::string&, const sdk::MediationAdInfo&) {
        queue([](MaxBanner& b) { b.OnBannerCollapsed(); });
    };
    service->SetBannerListener(std::move(listener));
}

void MaxBanner::LoadNetworkBanner() {
    AbstractBanner::LoadNetworkBanner();
    sdk::IMediationService* service = MediationSdk::Service();
    if (service == nullptr) {
        engine::Log::Error("MaxBanner: no mediation service");
        return;
    }
    // Handlers go in before the banner is created, so that its first notifications already find a
    // listener. On later loads this returns at once.
    RegisterHandlers();
    const std::string unit = PlacementText(bannerAdData.Data.AdID);
    // Clears whatever banner the unit already has, so that the new one takes its anchor and size
    // from the record as it is now.
    service->DestroyBanner(unit);
    service->CreateBanner(unit, AnchorOf(bannerAdData.Position));
    // The service takes this option as text, not as a bool, and it is set after creation on the
    // same unit.
    service->SetBannerExtraParameter(unit, "adaptive_banner",
                                     bannerAdData.Size == BannerSize::Adaptive ? "True" : "False");
}

void MaxBanner::ShowNetworkBanner() {
    if (sdk::IMediationService* service = MediationSdk::Service()) {
        const std::string unit = PlacementText(bannerAdData.Data.AdID);
        float density = service->ScreenDensity();
        // A density of zero would make the division below meaningless, so it counts as 1 and
        // leaves the size unscaled.
        if (density == 0.0f)
            density = 1.0f;
        sdk::BannerLayout layout = service->GetBannerLayout(unit);
        // A layout of 1080 by 168 at density 3 gives 360 by 56 here, while BannerSizeOnScreen
        // keeps 1080 by 168.
        bannerAdData.BannerSizeInPixels = {layout.width / density, layout.height / density};
        bannerAdData.BannerSizeOnScreen = {layout.width, layout.height};
        service->ShowBanner(unit);
    }
    // Runs last, so the base class finds the sizes already in the record; it runs even when there
    // is no service.
    AbstractBanner::ShowNetworkBanner();
}

// The reverse order of showing: the base class's step comes first, then the service hides the
// view. The banner is not destroyed, so it can be shown again without a new load.
void MaxBanner::HideNetworkBanner() {
    AbstractBanner::HideNetworkBanner();
    if (sdk::IMediationService* service = MediationSdk::Service())
        service->HideBanner(PlacementText(bannerAdData.Data.AdID));
}

void MaxBanner::ToggleAutoRefreshBanner(bool isOn) {
    if (sdk::IMediationService* service = MediationSdk::Service()) {
        if (isOn)
            service->StartBannerAutoRefresh(PlacementText(bannerAdData.Data.AdID));
        else
            service->StopBannerAutoRefresh(PlacementText(bannerAdData.Data.AdID));
    }
}

// Asks for fresh content in the existing banner; unlike LoadNetworkBanner() it neither recreates
// the view nor runs the base class's load step.
void MaxBanner::ManualRefreshBanner() {
    if (sdk::IMediationService* service = MediationSdk::Service())
        service->LoadBanner(PlacementText(bannerAdData.Data.AdID));
}

void MaxBanner::Update() {
    auto* input = GetRuntime().GetSystem<engine::TouchInput>();
    // A runtime without the touch input system simply has no development key.
    if (input == nullptr || !input->GetKeyDown(engine::InputKey::B))
        return;
    engine::Log::Info("Get Banner Size");
    if (sdk::IMediationService* service = MediationSdk::Service()) {
        sdk::BannerLayout layout = service->GetBannerLayout(PlacementText(bannerAdData.Data.AdID));
        engine::Log::Info(std::to_string(layout.width) + " " + std::to_string(layout.height));
    }
}

} // namespace game
