#pragma once
// The analytics and crash-reporting stand-in: answers the dependency check after a delay,
// applies the real service's limits, and keeps what it accepts in the local event store.

#include <memory>
#include <vector>

#include "sdk/analytics/IAnalyticsService.h"
#include "sdk/analytics/ICrashReporter.h"
#include "sdk/analytics/LocalEventStore.h"
#include "sdk/common/DelayedWorkers.h"

namespace sdk {

struct StandInAnalyticsOptions {
    double readinessDelaySeconds = 0.2;        ///< real seconds before the check answers
    DependencyStatus status = DependencyStatus::Available; ///< what the check answers
};

/// Breaking a limit never fails the call and never passes silently: as the service does, an
/// event with a bad name is replaced by an "error" event, a bad parameter is dropped and the
/// event carries "firebase_error" (code, AnalyticsLimits) and "firebase_error_value" (what was
/// refused), and a warning names the problem. On the first launch of an install it logs
/// "first_open" by itself, as the service does; the app cannot log that name. Any thread.
class StandInAnalytics : public IAnalyticsService, public ICrashReporter {
public:
    StandInAnalytics(std::shared_ptr<LocalEventStore> store, StandInAnalyticsOptions options = {});
    ~StandInAnalytics() override;
    StandInAnalytics(const StandInAnalytics&) = delete;
    StandInAnalytics& operator=(const StandInAnalytics&) = delete;

    /// Answers on a thread of its own after `readinessDelaySeconds`; a destroyed stand-in
    /// stops waiting and answers nobody.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override;
    std::optional<int64_t> LogEvent(const std::string& name, const std::vector<EventParameter>& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    void SetCustomKey(const std::string& key, const std::string& value) override;
    void Log(const std::string& message) override;
    void RecordException(const std::string& kind, const std::string& message) override;

    LocalEventStore& Store() { return *_store; }

private:
    std::optional<int64_t> Keep(const std::string& name, const std::vector<EventParameter>& params);

    std::shared_ptr<LocalEventStore> _store;
    StandInAnalyticsOptions _options;
    DelayedWorkers _workers; // last: joined before the store goes
};

} // namespace sdk
