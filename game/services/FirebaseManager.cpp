/*
 * Passes the game's events, properties and crash reports on to the analytics and crash services
 * once a dependency check has found them usable. Awake registers the manager and its sink and
 * starts the check; the answer is posted to the main thread, stored in the shared State and handed
 * to the waiting callbacks. A logging call first passes CheckInit, which drops it while readiness
 * is unknown or negative. Events then reach the service through Forward, and the name checks and
 * console echo along the way never stop them.
 */
#include "game/services/FirebaseManager.h"

#include <regex>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/core/RuntimeInstance.h"
#include "game/services/Analytics.h"
#include "game/services/MainThreadInbox.h"
#include "game/services/SdkServices.h"
#include "sdk/analytics/AnalyticsLimits.h"

namespace game {

namespace {

constexpr const char* TEMPLATE = "FirebaseManager";

// The visit pushes each value with the type it holds, so numbers reach the service as numbers and
// not as text. Order is kept.
std::vector<sdk::EventParameter> ToService(const std::vector<AnalyticsParameter>& parameters) {
    std::vector<sdk::EventParameter> out;
    out.reserve(parameters.size());
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { out.push_back({p.name, v}); }, p.value);
    return out;
}

bool MatchesNamePattern(const std::string& name) {
    // Static, so the pattern is compiled once. It needs at least two characters: "a1" passes,
    // while "a", "1a" and "level-up" do not.
    static const std::regex NAME("^[a-zA-Z]\\w+$");
    return std::regex_match(name, NAME);
}

} // namespace

FirebaseManager* FirebaseManager::Instance() {
    if (FirebaseManager* live = RuntimeInstance<FirebaseManager>::Get())
        return live;
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime != nullptr && runtime->GetResources().HasTemplate(TEMPLATE)) {
        if (engine::GameObject* copy = runtime->GetResources().Instantiate(TEMPLATE))
            if (auto* manager = copy->GetComponent<FirebaseManager>()) {
                // Registered here so that the next call finds this copy. Awake compares the live
                // manager with itself, so being registered already does not make it destroy its
                // own object.
                RuntimeInstance<FirebaseManager>::Set(manager);
                return manager;
            }
    }
    engine::Log::Warning("FirebaseManager not found in Resources. Please import Firebase Manager's extra files.");
    return nullptr;
}

void FirebaseManager::Awake() {
    // Until this runs the flag is false, and names are neither checked nor echoed.
    State::Instance().isDebugBuild = SdkServices::Instance().developmentBuild;
    FirebaseManager* live = RuntimeInstance<FirebaseManager>::Get();
    if (live != nullptr && live != this) {
        GetRuntime().GetWorld().Destroy(&Owner());
        // Leaves before the sink is set, so a duplicate does not take over from the live manager.
        return;
    }
    RuntimeInstance<FirebaseManager>::Set(this);
    GetRuntime().Scenes().DontDestroyOnLoad(&Owner());
    // The sink is a member of this component, so the pointer is valid only while the component
    // lives; OnDestroy has to take it back.
    Analytics::SetSink(&_sink);
    CheckGooglePlayService();
}

void FirebaseManager::OnDestroy() {
    // The test keeps a destroyed duplicate from unhooking the live manager's sink.
    if (Analytics::Sink() == &_sink)
        Analytics::SetSink(nullptr);
    RuntimeInstance<FirebaseManager>::Clear(this);
}

void FirebaseManager::CheckGooglePlayService() {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr)
        return;
    auto analytics = SdkServices::Instance().analytics;
    // Fetched before the check starts and copied into the callback, so the service's thread does
    // not have to look up the runtime.
    MainThreadInbox::Poster post = MainThreadInbox::Find(*runtime).Expect();
    if (!analytics) {
        // With no analytics service the negative answer takes the same posted route, so waiting
        // callbacks are told false instead of waiting forever.
        post([] { OnDependencyAnswer(sdk::DependencyStatus::UnavailableMissing); });
        return;
    }
    // The answer comes on the service's thread; readiness and the waiting callbacks are the
    // main thread's, so the answer is carried over to the next frame.
    analytics->CheckAndFixDependenciesAsync(
        [post](sdk::DependencyStatus status) { post([status] { OnDependencyAnswer(status); }); });
}

void FirebaseManager::OnDependencyAnswer(sdk::DependencyStatus status) {
    State& state = State::Instance();
    if (status == sdk::DependencyStatus::Available) {
        state.firebaseReady = true;
    } else {
        engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                           sdk::DependencyStatusName(status));
        state.firebaseReady = false;
    }
    // Runs after the state is set, so a callback that logs an event already passes CheckInit.
    if (!state.handleOnReady.Empty())
        state.handleOnReady.Invoke(FirebaseReady());
}

bool FirebaseManager::FirebaseReady() { return State::Instance().firebaseReady.value_or(false); }

bool FirebaseManager::ReadinessKnown() { return State::Instance().firebaseReady.has_value(); }

void FirebaseManager::CheckWaitForReady(const ReadyCallback& callback) {
    // A callback answered here is not added to the list, so it does not hear the result of a later
    // check.
    if (ReadinessKnown())
        callback(FirebaseReady());
    else
        State::Instance().handleOnReady.Add(callback);
}

bool FirebaseManager::CheckInit() {
    State& state = State::Instance();
    // Only an unknown state is reported, and only once. A negative answer was logged when it came,
    // so it just returns false.
    if (!state.firebaseReady.has_value() && !state.hasReportedReadyError) {
        state.hasReportedReadyError = true;
        engine::Log::Error("Firebase ready hasn't been set. Check if a firebase instance existed.");
    }
    return state.firebaseReady.value_or(false);
}

void FirebaseManager::CheckEventNameValid(const std::string& eventName, const std::string& paramName,
                                          const std::string* value) {
    // An empty paramName means the event has no parameter to check. The tests below are
    // independent: a 41-character name with a hyphen is reported twice, while one of exactly 40
    // characters passes the length test.
    if (!State::Instance().isDebugBuild)
        return;
    using L = sdk::AnalyticsLimits;
    if (L::Length(eventName) > 40 || (!paramName.empty() && L::Length(paramName) > 40))
        LogException(std::invalid_argument("Event '" + eventName + "', '" + paramName + "' name exceeds 40 characters"),
                     true);
    if (value != nullptr && L::Length(*value) > 100)
        LogException(std::invalid_argument("Event '" + eventName + "', '" + paramName + "', param value '" + *value +
                                           "' exceeds 100 characters"),
                     true);
    if (!MatchesNamePattern(eventName) || (!paramName.empty() && !MatchesNamePattern(paramName)))
        LogException(std::invalid_argument("Event '" + eventName + "' with param '" + paramName +
                                           "' contains invalid characters"),
                     true);
}

void FirebaseManager::LogConsole(const std::string& name, const std::string& paramName, const std::string& value) {
    // Tested before Instance(), which may create a manager or log a warning, so other builds do
    // neither for an echo.
    if (!State::Instance().isDebugBuild)
        return;
    FirebaseManager* manager = Instance();
    if (manager != nullptr && manager->logConsolePlayerDebug)
        engine::Log::Info("<color=yellow>firebase log:</color> " + name + ", " + paramName + ", " + value);
}

void FirebaseManager::Forward(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // Without an analytics service the event is dropped silently, even if readiness was positive.
    if (auto analytics = SdkServices::Instance().analytics)
        analytics->LogEvent(name, ToService(parameters));
}

void FirebaseManager::LogEvent(const std::string& name) {
    if (!CheckInit()) {
        engine::Log::Info("Firebase not ready");
        return;
    }
    CheckEventNameValid(name, "", nullptr);
    LogConsole(name, "", "");
    Forward(name, {});
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& paramName, const std::string& value) {
    if (!CheckInit()) {
        engine::Log::Info("Firebase not ready");
        return;
    }
    CheckEventNameValid(name, paramName, &value);
    LogConsole(name, paramName, value);
    Forward(name, {AnalyticsParameter::Text(paramName, value)});
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& paramName, int64_t value) {
    if (!CheckInit())
        return;
    // Null, because the length limit applies to text values only.
    CheckEventNameValid(name, paramName, nullptr);
    LogConsole(name, paramName, std::to_string(value));
    Forward(name, {AnalyticsParameter::Int(paramName, value)});
}

void FirebaseManager::LogEvent(const std::string& name, const std::string& paramName, double value) {
    if (!CheckInit())
        return;
    CheckEventNameValid(name, paramName, nullptr);
    // The echo has six decimals, so 0.5 shows as 0.500000; the service receives the double itself.
    LogConsole(name, paramName, std::to_string(value));
    Forward(name, {AnalyticsParameter::Float(paramName, value)});
}

void FirebaseManager::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!CheckInit()) {
        engine::Log::Info("Firebase not ready");
        return;
    }
    // Only the event name is checked in this form; parameter names and text values go on as given,
    // and nothing is echoed to the console.
    CheckEventNameValid(name, "", nullptr);
    Forward(name, parameters);
}

void FirebaseManager::LogGameEvent(const std::string& paramName, const std::string& value) {
    LogEvent("game_event_release", paramName, value);
}

void FirebaseManager::LogScreenView(const std::string& screenName, const std::string& screenClass) {
    if (!CheckInit()) {
        engine::Log::Info("Firebase not ready");
        return;
    }
    // Sent through Forward directly, without the name check, since the event and parameter names
    // are fixed. The echo below puts the screen name where other events show theirs.
    Forward("screen_view",
            {AnalyticsParameter::Text("screen_name", screenName), AnalyticsParameter::Text("screen_class", screenClass)});
    LogConsole(screenName, screenClass, "");
}

void FirebaseManager::SetUserProperties(const std::string& name, const std::string& property) {
    if (!CheckInit())
        return;
    if (auto analytics = SdkServices::Instance().analytics)
        analytics->SetUserProperty(name, property);
}

void FirebaseManager::SetCustomKey(const std::string& key, const std::string& value) {
    if (!CheckInit())
        return;
    if (auto crash = SdkServices::Instance().crashReporter)
        crash->SetCustomKey(key, value);
}

void FirebaseManager::LogCrashlytics(const std::string& message) {
    if (!CheckInit())
        return;
    if (auto crash = SdkServices::Instance().crashReporter)
        crash->Log(message);
}

void FirebaseManager::LogException(const std::exception& error, bool logToConsole) {
    if (CheckInit())
        if (auto crash = SdkServices::Instance().crashReporter)
            crash->RecordException(dynamic_cast<const std::invalid_argument*>(&error) != nullptr
                                       ? "ArgumentException"
                                       : "Exception",
                                   error.what());
    // Outside the readiness test, so the console still shows an error that could not be sent as a
    // crash report.
    if (logToConsole)
        engine::Log::Exception(error.what());
}

} // namespace game
