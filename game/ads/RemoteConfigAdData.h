#pragma once
// One placement of the remote placement table: may its ads load and show, and the network
// order the table gives it.

#include <optional>
#include <string>
#include <vector>

#include "game/ads/AdTypes.h"

namespace game {

struct RemoteConfigAdData {
    int placementID = 0;
    bool show = true;
    std::vector<int> priority;
    float timeBetweenShow = 0.0f; ///< carried, not read

    /// `priority` as networks, built on the first call and kept.
    const std::vector<AdNetwork>& GetAdNetworkPriority();
    /// "301: show:True, priority:[5, 3]".
    std::string ToString() const;

private:
    std::optional<std::vector<AdNetwork>> _adNetworkPriority;
};

} // namespace game
