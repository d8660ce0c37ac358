#pragma once
// The ad values that change remotely without an update: load time-out, gap between
// interstitials, sessions before the first splash ad, collapsible banners, and the
// per-placement on/off table.

#include <map>
#include <optional>
#include <string>

#include "game/ads/RemoteConfigAdData.h"

namespace game {

class IAdsHost;
struct RemoteConfigSettingData;

/// Static entry points over the current runtime's values; they hold their initial values until
/// the remote fetch has ended (OnRemoteConfigFetched, given to the remote service by the ads
/// manager's start), and change only there. A placement without an entry is allowed.
class AdsRemoteConfigManager {
public:
    struct Values {
        int AD_LOAD_TIME_OUT = 7;
        int TIME_BETWEEN_INTER_SEC = 20;
        int SESSION_BEFORE_FIRST_OPENAD = 2;
        bool IS_USING_COLLAPSIBLE = true;
        bool ENABLE_GDPR = true;
        bool isFirebaseFetched = false;
        std::map<std::string, RemoteConfigAdData> configData;
    };

    static Values& V();
    static int AD_LOAD_TIME_OUT() { return V().AD_LOAD_TIME_OUT; }
    static int TIME_BETWEEN_INTER_SEC() { return V().TIME_BETWEEN_INTER_SEC; }
    static int SESSION_BEFORE_FIRST_OPENAD() { return V().SESSION_BEFORE_FIRST_OPENAD; }
    static bool IS_USING_COLLAPSIBLE() { return V().IS_USING_COLLAPSIBLE; }
    static bool IsFirebaseFeteched() { return V().isFirebaseFetched; }

    /// The fetch has ended: re-reads every value through `host` (remote, else cache, else the
    /// settings' default) and rebuilds the table.
    static void OnRemoteConfigFetched(IAdsHost& host, const RemoteConfigSettingData& r, bool isSucess);
    /// Rebuilds the table from the remote text; missing text or text that is not an object of
    /// arrays of placements leaves it as it was.
    static void SetupAdsPlacementRemoteConfig(IAdsHost& host, const RemoteConfigSettingData& r);
    /// Parses a placement text into the table (the array of the object's last member).
    static bool ParsePlacementTable(const std::string& text);
    static void SetDefaultValuesWithOutFirebase(const RemoteConfigSettingData& r);

    /// The id is not empty and has an entry.
    static bool CheckCanGetPlacementIDDataFromRemoteConfig(const std::optional<std::string>& placementID);
    /// True for no id, an id without entry, else the entry's `show`.
    static bool CheckCanShowAdFromRemoteConfig(const std::optional<std::string>& placementID);
};

} // namespace game
