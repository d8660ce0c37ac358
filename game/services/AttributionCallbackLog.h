#pragma once
// Receives the attribution service's conversion-data and app-open callbacks (on its thread)
// and writes them to the log under the service's tags.

#include <map>
#include <string>

#include "sdk/attribution/IAttributionService.h"

namespace game {

/// Thread-safe: it only writes log lines. The parsed key-value map is not used further.
class AttributionCallbackLog : public sdk::IConversionDataListener {
public:
    void OnConversionDataSuccess(const std::string& data) override;
    void OnConversionDataFail(const std::string& error) override;
    void OnAppOpenAttribution(const std::string& data) override;
    void OnAppOpenAttributionFailure(const std::string& error) override;
    /// A JSON object's members as texts; empty for anything else.
    static std::map<std::string, std::string> ParseMap(const std::string& data);
};

} // namespace game
