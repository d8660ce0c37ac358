#pragma once
// The placement ids the game passes to the ads layer.

namespace game {

struct PlacementIDs {
    static constexpr const char* Banner_Common = "100";
    static constexpr const char* Inter_Default = "301";
    static constexpr const char* Rewarded_Default = "201";
    static constexpr const char* App_Open = "401";
    static constexpr const char* App_Resume = "402";
    /// The format components' own ids when a request brings none.
    static constexpr const char* INTERSTITIAL_FALLBACK = "300";
    static constexpr const char* OPEN_AD_FALLBACK = "400";
};

} // namespace game
