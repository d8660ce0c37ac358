#pragma once
// What the game needs of the analytics service: a dependency check that answers later, events
// with typed parameters and user properties. A real binding and the stand-in implement it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/EventParameter.h"

namespace sdk {

/// The dependency check's answer. Only Available makes the services usable.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

/// "Available", "UnavailableDisabled", ...
const char* DependencyStatusName(DependencyStatus status);

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    /// Starts the check without blocking; `onDone` runs once, on a thread of the service.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) = 0;
    /// Hands one event to the service. The sequence number it was stored under once it is
    /// safely queued, or nothing when the service could not keep it. Any thread.
    virtual std::optional<int64_t> LogEvent(const std::string& name, const std::vector<EventParameter>& params) = 0;
    /// Sets a user property carried by every later event.
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

} // namespace sdk
