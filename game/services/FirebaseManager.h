#pragma once
// The one gateway from the game to the analytics and crash-reporting services: readiness,
// events, screen views, user properties, crash keys, log lines and non-fatal reports.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Callback.h"
#include "game/core/CallbackList.h"
#include "game/core/Singleton.h"
#include "game/services/IAnalyticsSink.h"
#include "sdk/analytics/IAnalyticsService.h"

namespace game {

/// Lives on an object that survives scene changes and is the sink behind `Analytics`. Its
/// state is the current runtime's (static entry points). Readiness is unknown until the
/// dependency check answers; until then every forwarding call is dropped (with one "not set"
/// error per runtime), so the events of a launch's first frames are lost, never queued. The
/// answer arrives on a service thread and is applied, and the waiting callbacks run, at the
/// start of the next frame on the main thread. In development builds every name is checked
/// against the service's limits (a problem is reported, the event still goes) and events may
/// be echoed to the console.
class FirebaseManager : public engine::Component {
public:
    using ReadyCallback = Callback<bool>;

    /// Set on the scene object: echo events to the debug console (development builds).
    bool logConsolePlayerDebug = false;

    /// Created: becomes the runtime's manager (a second one destroys its own object), the sink
    /// of `Analytics`, survives scene changes, and starts the dependency check.
    void Awake() override;
    /// Destroyed: stops being the sink and the manager.
    void OnDestroy() override;

    /// The live manager; else a copy of the template "FirebaseManager"; else null with a warning.
    static FirebaseManager* Instance();
    /// Readiness, unset read as false.
    static bool FirebaseReady();
    /// Whether the dependency check has answered (either way).
    static bool ReadinessKnown();
    /// Calls back at once when readiness is known, else when the check answers (every later
    /// answer too: the list is kept).
    static void CheckWaitForReady(const ReadyCallback& callback);
    /// Runs the dependency check again.
    static void CheckGooglePlayService();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& paramName, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& paramName, const char* value) {
        LogEvent(name, paramName, std::string(value));
    }
    static void LogEvent(const std::string& name, const std::string& paramName, int64_t value);
    static void LogEvent(const std::string& name, const std::string& paramName, int value) {
        LogEvent(name, paramName, static_cast<int64_t>(value));
    }
    static void LogEvent(const std::string& name, const std::string& paramName, double value);
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
    /// `LogEvent("game_event_release", paramName, value)`.
    static void LogGameEvent(const std::string& paramName, const std::string& value);
    /// The service's standard "screen_view" event with "screen_name" and "screen_class".
    static void LogScreenView(const std::string& screenName, const std::string& screenClass);
    static void SetUserProperties(const std::string& name, const std::string& property);
    static void SetCustomKey(const std::string& key, const std::string& value);
    static void LogCrashlytics(const std::string& message);
    /// A non-fatal crash report when ready; the console too when `logToConsole` (either way).
    static void LogException(const std::exception& error, bool logToConsole);

    /// Development builds only: reports (never blocks) a name over 40 characters, a text value
    /// over 100, or a name that is not a letter followed by letters, digits or underscores.
    /// `value` null: no value to check.
    static void CheckEventNameValid(const std::string& eventName, const std::string& paramName,
                                    const std::string* value);

private:
    // What `Analytics` sees: the list form of LogEvent.
    struct Sink : IAnalyticsSink {
        void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
            FirebaseManager::LogEvent(name, parameters);
        }
    };
    static bool CheckInit();
    static void LogConsole(const std::string& name, const std::string& paramName, const std::string& value);
    static void OnDependencyAnswer(sdk::DependencyStatus status);
    static void Forward(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    struct State : Singleton<State> {
        std::optional<bool> firebaseReady;
        bool hasReportedReadyError = false;
        bool isDebugBuild = false;
        CallbackList<bool> handleOnReady;
    };
    Sink _sink;
};

} // namespace game
