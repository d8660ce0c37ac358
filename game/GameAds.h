#pragma once
// Joins the ads layer and its mediation stand-in to a runtime at boot.

#include <memory>
#include <string>

namespace engine {
class Runtime;
}
namespace sdk {
class StandInMediation;
}

namespace game {

struct GameAdsOptions {
    std::string dataFolder; ///< where the services' settings file lives; empty: none
    std::string profileName; ///< `--ads-profile`; empty: the file's "ads_profile", else "fill"
};

/// Registers the ads templates, builds the mediation stand-in for the profile (headless
/// runtimes: on the frame clock, test ads closing by themselves), joins its clock to the
/// frame, and sets the ads seam of the screens and the ads manager's host to one
/// GameAdsService. An unknown profile logs one error and uses "fill". The SDK key, when the
/// settings file holds "ads_sdk_key" or CROWDRUN_ADS_SDK_KEY is set, goes into the network
/// settings and is never logged. Returns the stand-in (tests script it).
std::shared_ptr<sdk::StandInMediation> InstallGameAds(engine::Runtime& runtime, const GameAdsOptions& options);

} // namespace game
