#pragma once
// The remote configuration stand-in: the server is a template file (a path or an http(s)
// address) read on a worker thread after a settable latency, with the service's failures.

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/common/DelayedWorkers.h"
#include "sdk/remoteconfig/IRemoteConfigService.h"
#include "sdk/remoteconfig/RemoteConfigTemplate.h"

namespace sdk {

struct StandInRemoteConfigOptions {
    std::string source;            ///< template path or http(s) URL
    double latencySeconds = 0.3;   ///< real seconds a fetch takes before the answer
    double timeoutSeconds = 10.0;  ///< an HTTP fetch that takes longer fails
    bool networkDown = false;      ///< every fetch fails as without network
    bool corruptAnswers = false;   ///< the server's answer arrives cut short (not JSON)
    int maxFetchesPerHour = 5;     ///< more real fetches within an hour are throttled
    ConditionContext context;
};

/// Fetches, activation and the token run on their own threads (DelayedWorkers); reads are
/// safe from any thread. A template that cannot be read fails the fetch (FETCH_FAILED) with
/// the reason, and leaves what was fetched or activated before as it was.
class StandInRemoteConfig : public IRemoteConfigService {
public:
    explicit StandInRemoteConfig(StandInRemoteConfigOptions options);
    ~StandInRemoteConfig() override;

    void FetchAsync(double maxCacheAgeSeconds, std::function<void(FetchResult)> onDone) override;
    void ActivateAsync(std::function<void(bool changed)> onDone) override;
    RemoteConfigValue GetValue(const std::string& key) const override;
    std::map<std::string, std::string> AllValues() const override;
    void SetDefaults(const std::map<std::string, std::string>& defaults) override;
    void GetInstallationTokenAsync(std::function<void(bool ok, std::string token)> onDone) override;

private:
    FetchResult FetchNow(double maxCacheAgeSeconds);
    std::optional<std::string> ReadSource(std::string& error) const;

    StandInRemoteConfigOptions _options;
    mutable std::mutex _mutex;
    std::optional<std::map<std::string, std::string>> _fetched;
    std::optional<std::chrono::steady_clock::time_point> _fetchedAt;
    std::deque<std::chrono::steady_clock::time_point> _fetchTimes;
    std::map<std::string, std::string> _active;
    std::map<std::string, std::string> _defaults;
    std::string _token;
    DelayedWorkers _workers; // last: joined before the fields above go
};

} // namespace sdk
