#pragma once
// Picks the network manager the settings name and turns placement ids into ad unit ids.

#include <string>
#include <vector>

#include "game/ads/AdTypes.h"

namespace game {

class AbstractNetworkAdsManager;

/// Reads the ads manager's network settings (TarvikAdsManager::AdsSetting).
class NetworkFactory {
public:
    /// The manager of the selected network (AppLovinMAX: MaxAdsManager::Instance()); null,
    /// with the error "CANT GET SELECTED NETWORK, ...", for any other choice.
    static AbstractNetworkAdsManager* GetSelectedNetworkAdsManager();
    /// The same for a given network; the message is an ordinary line.
    static AbstractNetworkAdsManager* GetNetworkAdsManager(AdsNetwork network);
    /// The unit of the first entry (in list order, then placement order) listing the id;
    /// exact text comparison; no id matches only an entry whose id is missing.
    static PlacementId GetNetWorkAdID(const PlacementId& placementID);
    static PlacementId GetOpenAdID();
    static PlacementId GetInterstitialID();
    static std::vector<std::string> GetRewardedAdIDs();
    static constexpr const char* NO_NETWORK_ERROR =
        "CANT GET SELECTED NETWORK, CHECK PREDEFINED SYMBOL AND MAKE SURE TO INSTALL ALL SDK";
};

} // namespace game
