#pragma once
// The network settings: which mediation network to use, its ad units and which placement ids
// each unit serves. Read from the settings resource "NetworkConfig"; the SDK key is a secret
// and comes from the services' settings, never from the resource or the code.

#include <optional>
#include <string>
#include <vector>

#include "game/ads/AdTypes.h"

namespace game {

struct PlacementIDsData {
    std::string PlacementName;
    PlacementId PlacementID;
};

struct AdsIDsData {
    AdFormat AdType = AdFormat::Banner;
    std::string AndroidAdID;
    std::string iOSAdID;
    std::vector<PlacementIDsData> AdsPlacementIDs;
};

struct AdsNetworkSetting {
    static constexpr const char* RESOURCE_PATH = "NetworkConfig";

    AdsNetwork SelectedNework = AdsNetwork::GoogleAdmob;
    std::string SDKKey; ///< a secret: never logged, not passed anywhere by the layer
    std::vector<AdsIDsData> AdsFormatIDs;

    /// The resource at RESOURCE_PATH; none (with the error "CANT LOAD CONFIF AT PATH:
    /// NetworkConfig") when it is missing or malformed.
    static std::optional<AdsNetworkSetting> LoadInstance();
    /// Parses the resource's JSON form; none when it is not an object.
    static std::optional<AdsNetworkSetting> FromJson(const std::string& text);
};

} // namespace game
