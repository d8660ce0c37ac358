/*
 * Turns one row of the placement table into typed networks and into a log line.
 */
#include "game/ads/RemoteConfigAdData.h"

namespace game {

const std::vector<AdNetwork>& RemoteConfigAdData::GetAdNetworkPriority() {
    // An empty list counts as built too, and changes to `priority` after the first call do not
    // reach the result.
    if (!_adNetworkPriority) {
        _adNetworkPriority.emplace();
        for (int value : priority)
            _adNetworkPriority->push_back(static_cast<AdNetwork>(value));
    }
    return *_adNetworkPriority;
}

std::string RemoteConfigAdData::ToString() const {
    std::string list = "[";
    for (size_t i = 0; i < priority.size(); ++i)
        list += (i ? ", " : "") + std::to_string(priority[i]);
    list += "]";
    return std::to_string(placementID) + ": show:" + (show ? "True" : "False") + ", priority:" + list;
}

} // namespace game
