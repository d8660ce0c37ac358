#pragma once
// Where the game's analytics events go: the analytics wrapper, or a recorder in tests.

#include <string>
#include <vector>

#include "game/services/AnalyticsParameter.h"

namespace game {

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    /// Fire and forget: a sink that is not ready drops the event.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

} // namespace game
