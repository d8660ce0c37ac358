#pragma once
// The ads layer's templates: the ads manager with its settings, the MAX network manager with
// its format components, the banner background canvas and the loading overlay.

namespace engine {
class Runtime;
}

namespace game {

struct AdsTemplates {
    static constexpr const char* LOADING_OVERLAY = "AdsLoadingOverlay";
    /// Above the screens' fades, below the banner and the test ads.
    static constexpr int LOADING_SORTING_ORDER = 30900;
    static constexpr int BANNER_BACKGROUND_SORTING_ORDER = 30990;

    /// Registers "TarvikAdsManager", "MAX_AdsManager", "BannerBackGroundCanvas" and
    /// LOADING_OVERLAY with the runtime's resources.
    static void Register(engine::Runtime& runtime);
};

} // namespace game
