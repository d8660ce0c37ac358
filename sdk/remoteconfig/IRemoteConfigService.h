#pragma once
// What the game needs of the remote configuration service: fetch with a maximum cache age,
// activate, typed reads, every value as text, in-app defaults and the installation token.

#include <functional>
#include <map>
#include <string>

#include "sdk/remoteconfig/RemoteConfigValue.h"

namespace sdk {

/// How a fetch ended. Error codes: FETCH_FAILED (no network, no answer in time, an answer the
/// service cannot read), THROTTLED (too many fetches in the last hour).
struct FetchResult {
    static constexpr int FETCH_FAILED = 1;
    static constexpr int THROTTLED = 2;
    bool ok = false;
    int errorCode = 0;
    std::string message;
};

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;
    /// Fetches unless values fetched less than `maxCacheAgeSeconds` ago are at hand; `onDone`
    /// runs once, on a thread of the service. Fetched values wait for Activate.
    virtual void FetchAsync(double maxCacheAgeSeconds, std::function<void(FetchResult)> onDone) = 0;
    /// Makes the last fetched values the active ones; `onDone(changed)` on a service thread.
    virtual void ActivateAsync(std::function<void(bool changed)> onDone) = 0;
    /// The active value, else the in-app default, else the static empty value. Any thread.
    virtual RemoteConfigValue GetValue(const std::string& key) const = 0;
    /// Every active key with its text (in-app defaults included).
    virtual std::map<std::string, std::string> AllValues() const = 0;
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    /// The installation's auth token; `onDone(ok, token)` on a service thread. Never log it.
    virtual void GetInstallationTokenAsync(std::function<void(bool ok, std::string token)> onDone) = 0;
};

} // namespace sdk
