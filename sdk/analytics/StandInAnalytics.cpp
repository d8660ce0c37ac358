/*
 * Checks events and user properties against AnalyticsLimits and writes what passes, or an "error"
 * event in its place, to the shared LocalEventStore, stamped in microseconds of wall-clock time.
 * Events of every origin here, from the app, the constructor or a refusal, reach the store through
 * Keep. Crash records go straight to it with no limit applied. Only the dependency answer uses a
 * worker thread, and no call waits for that answer: events are taken before it has come.
 */
#include "sdk/analytics/StandInAnalytics.h"

#include <chrono>

#include "engine/log/Log.h"
#include "sdk/analytics/AnalyticsLimits.h"

namespace sdk {

namespace {

int64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Clip(const std::string& text) {
    return text.size() > AnalyticsLimits::MAX_TEXT_VALUE ? text.substr(0, AnalyticsLimits::MAX_TEXT_VALUE) : text;
}

} // namespace

// The unlisted case and a value outside the enum both end at the last return, so every path yields
// a string.
const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
        break;
    }
    return "UnavailableOther";
}

StandInAnalytics::StandInAnalytics(std::shared_ptr<LocalEventStore> store, StandInAnalyticsOptions options)
    : _store(std::move(store)), _options(options) {
    // An empty store marks a first launch, and storing this event ends that state for later
    // launches. Keep is called directly because LogEvent refuses this name.
    if (_store->Events().empty())
        Keep("first_open", {{"firebase_event_origin", std::string("auto")}});
}

// Drops an answer still waiting and waits for a callback already running, so this can block as
// long as that callback takes, unless the callback itself is destroying the object.
StandInAnalytics::~StandInAnalytics() { _workers.Stop(); }

void StandInAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
    DependencyStatus status = _options.status;
    // The job owns copies of the status and callback and never touches this object. Each call
    // starts its own wait and gets its own answer.
    _workers.Run(_options.readinessDelaySeconds, [status, onDone = std::move(onDone)] {
        // Calling an empty std::function throws, and an exception leaving a worker thread would
        // end the program.
        if (onDone)
            onDone(status);
    });
}

std::optional<int64_t> StandInAnalytics::Keep(const std::string& name, const std::vector<EventParameter>& params) {
    std::optional<int64_t> sequence = _store->AppendEvent("analytics", name, NowMicros(), params);
    if (sequence)
        engine::Log::Info("Analytics: stored event #" + std::to_string(*sequence) + " " + name);
    return sequence;
}

std::optional<int64_t> StandInAnalytics::LogEvent(const std::string& name, const std::vector<EventParameter>& params) {
    using L = AnalyticsLimits;
    auto refused = [&](int code, const std::string& what, const std::string& value) {
        engine::Log::Warning("Analytics: " + what + " (error " + std::to_string(code) + ")");
        return std::vector<EventParameter>{{"firebase_error", int64_t{code}}, {"firebase_error_value", Clip(value)}};
    };
    // A bad event name discards the parameters too. The caller gets the sequence number of the
    // "error" event, so a returned value does not prove that its own event was stored.
    if (!L::IsValidName(name, L::MAX_EVENT_NAME) || L::IsReservedEventName(name)) {
        auto error = refused(L::ERROR_EVENT_NAME, "event name '" + name + "' is refused; event not logged", name);
        return Keep("error", error);
    }
    std::vector<EventParameter> kept;
    // Holds the first problem only; later ones still drop their parameter but leave this report as
    // it is.
    std::vector<EventParameter> error;
    for (size_t i = 0; i < params.size(); ++i) {
        const EventParameter& p = params[i];
        // Counts kept parameters, not those seen, so a refused one uses no place: with a limit of
        // 25, 27 parameters whose first two have bad names keep the other 25 and never reach this
        // branch.
        if (kept.size() == L::MAX_PARAMS) {
            if (error.empty())
                error = refused(L::ERROR_TOO_MANY_PARAMS,
                                "event '" + name + "' has more than 25 parameters; the rest are dropped", p.name);
            break;
        }
        if (!L::IsValidName(p.name, L::MAX_PARAM_NAME)) {
            if (error.empty())
                error = refused(L::ERROR_PARAM_NAME,
                                "parameter name '" + p.name + "' of event '" + name + "' is refused; dropped", p.name);
            continue;
        }
        // Null for a value that is not text, which therefore skips the length check.
        const auto* text = std::get_if<std::string>(&p.value);
        if (text != nullptr && L::Length(*text) > L::MAX_TEXT_VALUE) {
            if (error.empty())
                error = refused(L::ERROR_PARAM_VALUE_LENGTH,
                                "value of parameter '" + p.name + "' of event '" + name +
                                    "' is longer than 100 characters; dropped",
                                p.name);
            continue;
        }
        kept.push_back(p);
    }
    // Added after the loop so the report is never cut by the limit; a full event can thus hold
    // MAX_PARAMS + 2 entries.
    kept.insert(kept.end(), error.begin(), error.end());
    return Keep(name, kept);
}

void StandInAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    using L = AnalyticsLimits;
    // Zero means accepted. The name is tested first, so a property with both a bad name and a long
    // value reports the name code.
    int code = 0;
    if (!L::IsValidName(name, L::MAX_USER_PROPERTY_NAME) || L::IsReservedUserPropertyName(name))
        code = L::ERROR_USER_PROPERTY_NAME;
    else if (L::Length(value) > L::MAX_USER_PROPERTY_VALUE)
        code = L::ERROR_USER_PROPERTY_VALUE;
    if (code != 0) {
        engine::Log::Warning("Analytics: user property '" + name + "' is refused (error " + std::to_string(code) + ")");
        Keep("error", {{"firebase_error", int64_t{code}}, {"firebase_error_value", Clip(name)}});
        return;
    }
    _store->SetUserProperty(name, value, NowMicros());
}

void StandInAnalytics::SetCustomKey(const std::string& key, const std::string& value) {
    _store->AppendCrashRecord("custom_key", key, value, NowMicros());
}

void StandInAnalytics::Log(const std::string& message) { _store->AppendCrashRecord("log", "", message, NowMicros()); }

void StandInAnalytics::RecordException(const std::string& kind, const std::string& message) {
    _store->AppendCrashRecord("non_fatal", kind, message, NowMicros());
}

} // namespace sdk
