#pragma once
// What the ads layer needs from the game around it: remote values, analytics, the revenue
// report, the settings store and reachability. The boot implements it over the game's service
// wrappers; tests implement their own.

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class ISettingsStore;
}

namespace game {

/// One analytics parameter: a text or a number.
struct AdsEventParameter {
    std::string name;
    std::variant<std::string, double> value;
    bool operator==(const AdsEventParameter&) const = default;
};

/// Main thread only. Every member must answer even when the service behind it is unusable
/// (reads give their default, events are dropped).
class IAdsHost {
public:
    virtual ~IAdsHost() = default;
    virtual int GetRemoteInt(const std::string& key, int defaultValue) = 0;
    virtual bool GetRemoteBool(const std::string& key, bool defaultValue) = 0;
    virtual std::string GetRemoteString(const std::string& key, const std::string& defaultValue) = 0;
    /// Calls back (once per ended fetch attempt) with whether the remote fetch succeeded.
    virtual void WhenRemoteFetchEnded(std::function<void(bool success)> onEnded) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AdsEventParameter>& parameters) = 0;
    /// The attribution service's revenue report: MAX in dollars, otherwise in micros.
    virtual void TrackRevenue(bool max, double value, const std::string& currency,
                              const std::map<std::string, std::string>& data) = 0;
    /// The game's settings store (session count, ad counters); may be null in tests.
    virtual engine::ISettingsStore* Settings() = 0;
    virtual bool CanConnectToInternet() = 0;
};

} // namespace game
