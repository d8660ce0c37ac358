/*
 * Records attribution events, revenue reports and token changes in the shared event store, gated
 * by flags that Init, StartAdRevenue and Start set under one mutex. Init must supply a key before
 * Start succeeds, and revenue needs StartAdRevenue as well; reports made too early are dropped
 * without a warning. A successful Start also sends the listener fixed conversion data from a
 * worker thread.
 */
#include "sdk/attribution/StandInAttribution.h"

#include <chrono>
#include <cstdio>
#include <functional>

#include "engine/log/Log.h"

namespace sdk {

namespace {
int64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
// Keeps order and duplicate keys; every value stays text, even one that looks like a number.
std::vector<EventParameter> AsParams(const TextMap& values) {
    std::vector<EventParameter> params;
    for (const auto& [key, value] : values)
        params.push_back({key, value});
    return params;
}
} // namespace

StandInAttribution::StandInAttribution(std::shared_ptr<LocalEventStore> store, double latencySeconds)
    : _store(std::move(store)), _latencySeconds(latencySeconds) {}

// Pending jobs hold a raw listener pointer, so they are stopped here, while the listener must
// still be alive.
StandInAttribution::~StandInAttribution() { _workers.Stop(); }

void StandInAttribution::SetDebugLog(bool on) {
    std::lock_guard lock(_mutex);
    _debugLog = on;
}

void StandInAttribution::Init(const std::string& devKey, const std::string& appId, IConversionDataListener* listener) {
    std::lock_guard lock(_mutex);
    // Only the presence of a key is remembered. A later Init does not clear _started, and its
    // listener takes effect at the next Start.
    _hasKey = !devKey.empty();
    _appId = appId;
    _listener = listener;
}

void StandInAttribution::StartAdRevenue(bool debugLog) {
    std::lock_guard lock(_mutex);
    _adRevenueStarted = true;
    // A false argument cannot switch off logging that SetDebugLog turned on.
    _debugLog = _debugLog || debugLog;
}

void StandInAttribution::Start() {
    IConversionDataListener* listener = nullptr;
    {
        std::lock_guard lock(_mutex);
        if (!_hasKey) {
            engine::Log::Warning("Attribution: no developer key is set (service_profile.json or " +
                                 std::string("CROWDRUN_ATTRIBUTION_DEV_KEY); the service does not start"));
            return;
        }
        _started = true;
        // Copied under the lock so that the job needs neither the mutex nor this object.
        listener = _listener;
    }
    if (listener != nullptr)
        _workers.Run(_latencySeconds, [listener] {
            listener->OnConversionDataSuccess(R"({"af_status":"Organic","is_first_launch":"true"})");
        });
}

// Takes the non-recursive _mutex itself, so it must not be called with that lock held.
bool StandInAttribution::Started() const {
    std::lock_guard lock(_mutex);
    return _started;
}

bool StandInAttribution::AdRevenueStarted() const {
    std::lock_guard lock(_mutex);
    return _adRevenueStarted;
}

void StandInAttribution::LogEvent(const std::string& name, const TextMap& values) {
    if (!Started())
        return;
    _store->AppendEvent("attribution", name, NowMicros(), AsParams(values));
}

void StandInAttribution::LogAdRevenue(const std::string& sourceName, MediationNetwork network, double revenue,
                                      const std::string& currency, const TextMap& values) {
    // Neither flag is ever cleared, so reading them under two separate locks is enough, and the
    // two start calls may come in either order.
    if (!Started() || !AdRevenueStarted())
        return;
    std::vector<EventParameter> params{
        {"monetization_network", sourceName},
        {"mediation_network", std::string(network == MediationNetwork::GoogleAdMob ? "googleadmob" : "applovinmax")},
        {"event_revenue", revenue},
        {"event_revenue_currency", currency}};
    // Appended, not merged: a caller's "event_revenue" becomes a second entry beside the one
    // above.
    for (const EventParameter& p : AsParams(values))
        params.push_back(p);
    _store->AppendEvent("attribution", "ad_revenue", NowMicros(), params);
}

void StandInAttribution::SetUninstallToken(const std::string& token) {
    if (token.empty() || !Started())
        return;
    // The token identifies the device to the push service; only a fingerprint is kept.
    char fingerprint[17];
    // Sixteen zero-padded hex digits plus the terminator fill the 17 chars: a hash of 0xabc gives
    // "0000000000000abc".
    std::snprintf(fingerprint, sizeof fingerprint, "%016zx", std::hash<std::string>{}(token));
    _store->AppendEvent("attribution", "uninstall_token_set", NowMicros(),
                        {{"token_fingerprint", std::string(fingerprint)}});
}

} // namespace sdk
