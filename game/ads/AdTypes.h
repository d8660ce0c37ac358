#pragma once
// The ads layer's enumerations: networks, formats, load states, banner sizes and positions.
// Stored as 32-bit integers with fixed values (settings files and remote tables hold them).

#include <cstdint>

namespace game {

/// The mediation networks the layer can be built with.
enum class AdsNetwork : int32_t { GoogleAdmob = 3, AppLovinMAX = 5 };

/// Ad networks as the remote placement table orders them.
enum class AdNetwork : int32_t { None = 0, OtherNetwork = 1, Meta = 2, GoogleAdmob = 3, IronSource = 4, AppLovinMAX = 5 };

enum class AdFormat : int32_t {
    Banner = 0,
    CollasibleBanner = 1,
    OpenAd = 2,
    Native = 3,
    Interstitial = 4,
    Rewarded = 5,
    InterstitialReward = 6,
    InterstitialSplash = 7
};

/// Where one ad slot stands: NotLoaded → IsLoading → Loaded (or WaitedToBeloaded while a retry
/// waits) → Showed.
enum class AdStatus : int32_t { NotLoaded = 0, IsLoading = 1, WaitedToBeloaded = 2, Loaded = 3, Showed = 4 };

enum class BannerSize : int32_t { Adaptive = 0, Banner = 1, Large_Banner = 2, Medium_Rectangle = 3, FullBanner = 4, LeaderBoard = 5 };

enum class BannerPosition : int32_t { Bottom = 0, Top = 1, Center = 2, BottomLeft = 3, BottomRight = 4, TopLeft = 5, TopRight = 6 };

/// The name of a format value ("Banner", "OpenAd", "Interstitial", "Rewarded", ...).
const char* AdFormatName(AdFormat format);

} // namespace game

#include <optional>
#include <string>

namespace game {
/// A placement id as the game passes it; no value is a request without placement, which
/// differs from an empty text in a few rules.
using PlacementId = std::optional<std::string>;
} // namespace game

namespace game {
/// The id as text for logs and records ("" for none).
inline std::string PlacementText(const PlacementId& id) { return id.value_or(std::string()); }
} // namespace game
