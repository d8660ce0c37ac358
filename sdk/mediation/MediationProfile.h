#pragma once
// How the ad-mediation stand-in behaves for one run: fill, no-fill, slow, offline, flaky or a
// consent region, chosen on the command line or in the services' settings file.

#include <cstdint>
#include <optional>
#include <string>

namespace sdk {

/// - fill: every load fills after 0.5 s;
/// - no-fill: every load fails with "no fill" (204);
/// - slow: loads take 6 s (longer than the ads layer's default wait of 7 s only with the
///   initialisation on top), initialisation 3 s;
/// - offline: loads fail at once with "no network" (-1009), the consent prompt cannot show;
/// - flaky: each load and show fails at random (no fill, timeout, no network, display
///   failure) one time in three, repeatable by `seed`;
/// - consent: the user is in the consent region; the prompt must be answered before the
///   service reports itself initialised and before any ad loads.
/// The services' settings file (`service_profile.json` in the data folder) may hold
/// {"ads_profile": NAME, "ads_seed": N, "ads_load_latency_seconds": S}; the command line wins.
struct MediationProfile {
    std::string name = "fill";
    double initDelaySeconds = 0.3;
    double loadLatencySeconds = 0.5;
    bool fill = true;
    bool offline = false;
    double failureRate = 0.0; ///< chance of a random failure per load and per show
    uint32_t seed = 1;
    bool consentRegion = false;
    /// How long the test ads last before they close by themselves (headless) or may be
    /// closed (window), in seconds of the game's real time.
    double interstitialSeconds = 3.0;
    double interstitialCloseAfterSeconds = 2.0;
    double rewardedSeconds = 5.0;
    double appOpenSeconds = 2.0;
    double consentPromptSeconds = 2.0;
    /// When the reward notification comes relative to the close (negative: before it).
    double rewardAfterCloseSeconds = 0.1;
    double bannerRefreshSeconds = 30.0;
    /// A loaded ad goes stale after this long and reads as not ready.
    double adExpirySeconds = 4.0 * 3600.0;

    /// The profile of that name, or nothing for an unknown name.
    static std::optional<MediationProfile> Named(const std::string& name);
    /// The settings file's choice (when present), then `commandLineName` when not empty. An
    /// unknown name or a malformed file sets `error` (one sentence) and keeps "fill"; so does a
    /// load latency outside 0 to ServiceProfile::MAX_DELAY_SECONDS, which keeps the profile's own.
    static MediationProfile Load(const std::string& dataFolder, const std::string& commandLineName, std::string& error);
};

} // namespace sdk
