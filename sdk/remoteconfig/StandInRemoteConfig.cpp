/*
 * Serves configuration in two steps: a fetch reads, parses and evaluates the template into
 * _fetched, and a later activation copies that into _active, which reads consult before the
 * defaults. Fetches, activations and token requests are jobs on _workers, while reads and
 * SetDefaults run on the caller's thread. _mutex guards the maps, fetch times and token they
 * share. Callbacks run after the lock is released, so one may call GetValue without deadlock.
 */
#include "sdk/remoteconfig/StandInRemoteConfig.h"

#include <fstream>
#include <random>
#include <sstream>

#include "sdk/remoteconfig/HttpClient.h"

namespace sdk {

StandInRemoteConfig::StandInRemoteConfig(StandInRemoteConfigOptions options) : _options(std::move(options)) {}

// Jobs capture `this`, so they must be finished while the fields they use still exist.
StandInRemoteConfig::~StandInRemoteConfig() { _workers.Stop(); }

std::optional<std::string> StandInRemoteConfig::ReadSource(std::string& error) const {
    if (_options.source.empty()) {
        error = "no remote configuration source is set";
        return std::nullopt;
    }
    if (HttpClient::IsHttpUrl(_options.source)) {
        HttpResponse response = HttpClient::Get(_options.source, _options.timeoutSeconds, _options.timeoutSeconds);
        if (!response.ok) {
            error = "the configuration server cannot be reached: " + response.error;
            return std::nullopt;
        }
        return response.body;
    }
    std::ifstream file(_options.source, std::ios::binary);
    if (!file) {
        error = "the configuration template file cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file inserts nothing and gives an empty string, not an error here; judging the text
    // is left to Parse.
    text << file.rdbuf();
    return text.str();
}

FetchResult StandInRemoteConfig::FetchNow(double maxCacheAgeSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    {
        // The lock covers the cache check and the booking of a fetch, and is released before the
        // slow read so that GetValue does not wait for the network.
        std::lock_guard lock(_mutex);
        // A cached answer returns before anything is booked, so it does not count towards the
        // hourly limit. With a maximum age of 0 the comparison is never true and the call goes on
        // to the limit check.
        if (_fetchedAt && std::chrono::duration<double>(now - *_fetchedAt).count() < maxCacheAgeSeconds)
            return {true, 0, ""};
        while (!_fetchTimes.empty() && now - _fetchTimes.front() > std::chrono::hours(1))
            _fetchTimes.pop_front();
        // With a limit of 5 and the oldest of five fetches 50 minutes ago, a sixth is refused with
        // a retry in 600 s. The refusal itself is not booked, so repeated attempts do not extend
        // the wait.
        if (static_cast<int>(_fetchTimes.size()) >= _options.maxFetchesPerHour) {
            auto wait = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::hours(1) -
                                                                         (now - _fetchTimes.front()));
            return {false, FetchResult::THROTTLED,
                    "fetch throttled: too many fetches in the last hour; retry in " + std::to_string(wait.count()) + " s"};
        }
        // Booked before the outcome is known: a fetch that then fails still uses up one of the
        // hour's places.
        _fetchTimes.push_back(now);
    }
    if (_options.networkDown)
        return {false, FetchResult::FETCH_FAILED, "the network is unreachable"};
    std::string error;
    std::optional<std::string> text = ReadSource(error);
    if (!text)
        return {false, FetchResult::FETCH_FAILED, error};
    if (_options.corruptAnswers)
        text = text->substr(0, text->size() / 2);
    std::optional<RemoteConfigTemplate> parsed = RemoteConfigTemplate::Parse(*text, error);
    if (!parsed)
        return {false, FetchResult::FETCH_FAILED, "the configuration answer cannot be read: " + error};
    // Shared state is written only after a successful parse. The age counts from the start of the
    // fetch, so an answer that took 3 s to read is already 3 s old when stored.
    std::lock_guard lock(_mutex);
    _fetched = parsed->Evaluate(_options.context);
    _fetchedAt = now;
    return {true, 0, ""};
}

void StandInRemoteConfig::FetchAsync(double maxCacheAgeSeconds, std::function<void(FetchResult)> onDone) {
    _workers.Run(_options.latencySeconds, [this, maxCacheAgeSeconds, onDone = std::move(onDone)] {
        FetchResult result = FetchNow(maxCacheAgeSeconds);
        if (onDone)
            onDone(result);
    });
}

void StandInRemoteConfig::ActivateAsync(std::function<void(bool changed)> onDone) {
    _workers.Run(0.0, [this, onDone = std::move(onDone)] {
        bool changed = false;
        {
            std::lock_guard lock(_mutex);
            // _fetched is copied and kept, so activating again without a different fetch finds
            // both maps equal and reports no change.
            if (_fetched && *_fetched != _active) {
                _active = *_fetched;
                changed = true;
            }
        }
        if (onDone)
            onDone(changed);
    });
}

RemoteConfigValue StandInRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(_mutex);
    if (auto it = _active.find(key); it != _active.end())
        return {it->second, ValueSource::Remote};
    // A key the template leaves to the in-app default is absent from _active and is found here.
    if (auto it = _defaults.find(key); it != _defaults.end())
        return {it->second, ValueSource::Default};
    return {};
}

std::map<std::string, std::string> StandInRemoteConfig::AllValues() const {
    std::lock_guard lock(_mutex);
    std::map<std::string, std::string> all = _defaults;
    // Fetched values overwrite defaults in the copy: defaults a=1, b=2 with active b=3 give a=1,
    // b=3.
    for (const auto& [key, text] : _active)
        all[key] = text;
    return all;
}

void StandInRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults) {
    std::lock_guard lock(_mutex);
    // Replaces the whole map: keys from an earlier call that are not in this one are gone.
    _defaults = defaults;
}

void StandInRemoteConfig::GetInstallationTokenAsync(std::function<void(bool ok, std::string token)> onDone) {
    _workers.Run(_options.latencySeconds, [this, onDone = std::move(onDone)] {
        if (_options.networkDown) {
            if (onDone)
                onDone(false, "");
            return;
        }
        std::string token;
        {
            std::lock_guard lock(_mutex);
            // Made once, under the lock, so requests running at the same time all get the same 48
            // hex digits.
            if (_token.empty()) {
                std::random_device device;
                std::uniform_int_distribution<int> digit(0, 15);
                for (int i = 0; i < 48; ++i)
                    _token += "0123456789abcdef"[digit(device)];
            }
            token = _token;
        }
        if (onDone)
            onDone(true, token);
    });
}

} // namespace sdk
