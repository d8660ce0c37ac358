#pragma once
// What the game needs of the attribution service and its ad-revenue module: start with a
// developer key and app id, events with a text map, ad revenue by mediation source, the
// uninstall token, and the conversion-data callbacks.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

/// Text parameters in the order they were added.
using TextMap = std::vector<std::pair<std::string, std::string>>;

/// The ad-revenue module's mediation sources.
enum class MediationNetwork { GoogleAdMob, ApplovinMax };

/// Receives conversion data and app-open attribution, on a thread of the service.
class IConversionDataListener {
public:
    virtual ~IConversionDataListener() = default;
    virtual void OnConversionDataSuccess(const std::string& data) = 0;
    virtual void OnConversionDataFail(const std::string& error) = 0;
    virtual void OnAppOpenAttribution(const std::string& data) = 0;
    virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void SetDebugLog(bool on) = 0;
    /// `listener` may be null; it must outlive the service's callbacks.
    virtual void Init(const std::string& devKey, const std::string& appId, IConversionDataListener* listener) = 0;
    virtual void StartAdRevenue(bool debugLog) = 0;
    virtual void Start() = 0;
    virtual void LogEvent(const std::string& name, const TextMap& values) = 0;
    virtual void LogAdRevenue(const std::string& sourceName, MediationNetwork network, double revenue,
                              const std::string& currency, const TextMap& values) = 0;
    /// The push token the service watches to tell uninstalls; never logged in the clear.
    virtual void SetUninstallToken(const std::string& token) = 0;
};

} // namespace sdk
