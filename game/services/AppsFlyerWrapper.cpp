/*
 * Forwards in-app events and ad revenue to the attribution service that SdkServices holds. Start
 * makes one component the runtime's instance, and Initialize brings the service up and sets the
 * shared flag without which nothing is sent. The LogEvent overloads all lead to the one taking a
 * TextMap, and both public revenue calls meet in TrackRevenue, which can log an ordinary event
 * through that same overload.
 */
#include "game/services/AppsFlyerWrapper.h"

#include <charconv>
#include <regex>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/RuntimeInstance.h"
#include "game/services/SdkServices.h"
#include "game/services/UninstallMeasurement.h"

namespace game {

AppsFlyerWrapper* AppsFlyerWrapper::Instance() { return RuntimeInstance<AppsFlyerWrapper>::Get(); }

bool AppsFlyerWrapper::Initialized() { return State::Instance().initialized; }

void AppsFlyerWrapper::SetLogAdRevenueAsEvent(bool on) { State::Instance().logAdRevenueAsEvent = on; }

void AppsFlyerWrapper::Start() {
    AppsFlyerWrapper* live = RuntimeInstance<AppsFlyerWrapper>::Get();
    // A duplicate leaves before it registers or initializes, so the live instance and its settings
    // stay in place.
    if (live != nullptr && live != this) {
        GetRuntime().GetWorld().Destroy(&Owner());
        return;
    }
    RuntimeInstance<AppsFlyerWrapper>::Set(this);
    GetRuntime().Scenes().DontDestroyOnLoad(&Owner());
    if (initializeAutomatically)
        Initialize();
}

void AppsFlyerWrapper::OnDestroy() { RuntimeInstance<AppsFlyerWrapper>::Clear(this); }

void AppsFlyerWrapper::Initialize() {
    SdkServices& services = SdkServices::Instance();
    auto attribution = services.attribution;
    // The flag stays false on this path, so later events are dropped quietly; Initialize can be
    // called again once a service is set.
    if (!attribution) {
        engine::Log::Error("AppsFlyer: no attribution service; events are not sent");
        return;
    }
    const bool debug = services.developmentBuild;
    attribution->SetDebugLog(debug);
    // A null listener is passed when conversion data is not wanted.
    attribution->Init(devKey, appID, getConversionData ? services.conversionListener.get() : nullptr);
    attribution->StartAdRevenue(debug);
    attribution->Start();
    UninstallMeasurement::Init();
    State::Instance().initialized = true;
}

void AppsFlyerWrapper::OnApplicationFocus(bool focused) {
    // Losing focus before Initialize sends nothing, because LogEvent checks the flag itself.
    if (!focused && !eventLogOnAppLoseFocus.empty())
        LogEvent(eventLogOnAppLoseFocus);
}

// Checks names in development builds only. A name needs a letter followed by at least one letter,
// digit or underscore, and 40 characters still pass: "ab" is accepted, "a" and "show-ad" are not.
void AppsFlyerWrapper::CheckName(const std::string& name, const std::string& paramName) {
    if (!SdkServices::Instance().developmentBuild)
        return;
    static const std::regex NAME("^[a-zA-Z]\\w+$");
    if (name.size() > 40)
        engine::Log::Exception("Event '" + name + "' with param '" + paramName + "' exceeds 40 characters");
    if (!std::regex_match(name, NAME))
        engine::Log::Exception("Event '" + name + "' with param '" + paramName + "' contains invalid characters");
}

void AppsFlyerWrapper::LogEvent(const std::string& name) { LogEvent(name, "", std::string()); }

void AppsFlyerWrapper::LogEvent(const std::string& name, const std::string& paramName, const std::string& value) {
    LogEvent(name, sdk::TextMap{{paramName, value}});
}

void AppsFlyerWrapper::LogEvent(const std::string& name, const std::string& paramName, int value) {
    LogEvent(name, paramName, std::to_string(value));
}

void AppsFlyerWrapper::LogEvent(const std::string& name, const std::string& paramName, double value) {
    char text[64];
    // to_chars writes the shortest text that reads back as the same double, with a point in any
    // locale: 0.1 becomes "0.1".
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    LogEvent(name, paramName, std::string(text, ec == std::errc() ? end : text));
}

// Every other overload ends here, so the flag and the name check apply to all events.
void AppsFlyerWrapper::LogEvent(const std::string& name, const sdk::TextMap& values) {
    if (!Initialized())
        return;
    CheckName(name, "");
    if (auto attribution = SdkServices::Instance().attribution)
        attribution->LogEvent(name, values);
}

std::string AppsFlyerWrapper::FormatRevenue(double revenue) {
    char text[64];
    // 1.5 becomes "1.5000000". A value too long for the buffer, such as 1e60, makes to_chars fail
    // and gives the zero text.
    auto [end, ec] = std::to_chars(text, text + sizeof text, revenue, std::chars_format::fixed, 7);
    return ec == std::errc() ? std::string(text, end) : std::string("0.0000000");
}

// Builds the key list, reports the revenue to the ad-revenue module and, if switched on, logs it
// as an event too. The result is false on a repeated key or before Initialize.
bool AppsFlyerWrapper::TrackRevenue(bool admob, double revenue, const std::string& currencyCode,
                                    const std::string& eventName, const sdk::TextMap& additionalData) {
    const std::string revenueText = FormatRevenue(revenue);
    sdk::TextMap values{{"af_quantity", "1"}, {"af_content_type", admob ? "admob_revenue" : "max_revenue"}};
    for (const auto& entry : additionalData) {
        // TextMap is appended to like a list and would take a key twice, so each entry is compared
        // with those already there. An extra "af_quantity" is refused, and so is a key that
        // `additionalData` itself repeats.
        for (const auto& present : values)
            if (present.first == entry.first) {
                engine::Log::Error("AppsFlyer: the revenue report already holds the key '" + entry.first +
                                   "'; nothing is reported");
                return false;
            }
        values.push_back(entry);
    }
    if (!Initialized())
        return false;
    if (auto attribution = SdkServices::Instance().attribution)
        attribution->LogAdRevenue(admob ? "admob" : "max",
                                  admob ? sdk::MediationNetwork::GoogleAdMob : sdk::MediationNetwork::ApplovinMax,
                                  revenue, currencyCode, values);
    // Currency and revenue join the values only now: the call above takes them as arguments of
    // their own, while an ordinary event has just its key list to carry them.
    if (State::Instance().logAdRevenueAsEvent) {
        values.emplace_back("af_currency", currencyCode);
        values.emplace_back(REVENUE_PARAM_NAME, revenueText);
        LogEvent(eventName.empty() ? "show_ad" : eventName, values);
    }
    engine::Log::Info("AppsFlyer tracked " + revenueText + " " + currencyCode);
    return true;
}

bool AppsFlyerWrapper::TrackRevenueAdmob(double value, const std::string& currencyCode, const std::string& eventName,
                                         const sdk::TextMap& additionalData) {
    // Micro-units become units here: 12500 turns into 0.0125, which is logged as "0.0125000".
    return TrackRevenue(true, value / 1000000.0, currencyCode, eventName, additionalData);
}

bool AppsFlyerWrapper::TrackRevenueMAX(double value, const std::string& currencyCode, const std::string& eventName,
                                       const sdk::TextMap& additionalData) {
    // Passed on undivided, since this value is already in whole currency units.
    return TrackRevenue(false, value, currencyCode, eventName, additionalData);
}

} // namespace game
