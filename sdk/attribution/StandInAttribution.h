#pragma once
// The attribution stand-in: keeps in-app events and ad-revenue reports in the local event
// store beside the analytics events, and answers conversion data after a start.

#include <memory>
#include <mutex>
#include <string>

#include "sdk/analytics/LocalEventStore.h"
#include "sdk/attribution/IAttributionService.h"
#include "sdk/common/DelayedWorkers.h"

namespace sdk {

/// Like the real service it does nothing before Start, and Start refuses (one warning) without
/// a developer key. The key itself is never stored or logged; the uninstall token is stored
/// only as a short fingerprint. Reports go to the store with origin "attribution": an event
/// under its own name, a revenue report as "ad_revenue". Any thread.
class StandInAttribution : public IAttributionService {
public:
    StandInAttribution(std::shared_ptr<LocalEventStore> store, double latencySeconds = 0.2);
    ~StandInAttribution() override;

    void SetDebugLog(bool on) override;
    void Init(const std::string& devKey, const std::string& appId, IConversionDataListener* listener) override;
    void StartAdRevenue(bool debugLog) override;
    void Start() override;
    void LogEvent(const std::string& name, const TextMap& values) override;
    void LogAdRevenue(const std::string& sourceName, MediationNetwork network, double revenue,
                      const std::string& currency, const TextMap& values) override;
    void SetUninstallToken(const std::string& token) override;

    bool Started() const;
    bool AdRevenueStarted() const;

private:
    std::shared_ptr<LocalEventStore> _store;
    double _latencySeconds;
    mutable std::mutex _mutex;
    bool _hasKey = false;
    std::string _appId;
    IConversionDataListener* _listener = nullptr;
    bool _started = false;
    bool _adRevenueStarted = false;
    bool _debugLog = false;
    DelayedWorkers _workers;
};

} // namespace sdk
