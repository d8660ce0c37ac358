#pragma once
// Starts the attribution service and its ad-revenue module, forwards in-app events to it, logs
// an event when the app goes to the background, and reports ad revenue.

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "game/core/Singleton.h"
#include "sdk/attribution/IAttributionService.h"

namespace game {

/// Lives on an object that survives scene changes; its state is the current runtime's. Every
/// event operation does nothing before Initialize. The developer key comes from the service
/// settings (SdkServices), never from the code, and is never logged.
class AppsFlyerWrapper : public engine::Component {
public:
    static constexpr const char* REVENUE_PARAM_NAME = "revenue";

    bool initializeAutomatically = true;
    std::string devKey;  ///< set by the boot from the service settings; a secret
    std::string appID;
    bool getConversionData = true;
    std::string eventLogOnAppLoseFocus = "in_background";

    /// First active: becomes the runtime's wrapper (a second one destroys its own object),
    /// survives scene changes, and starts the services when `initializeAutomatically`.
    void Start() override;
    void OnDestroy() override;
    /// Losing focus logs `eventLogOnAppLoseFocus` (unless empty).
    void OnApplicationFocus(bool focused) override;

    static AppsFlyerWrapper* Instance();
    static bool Initialized();
    /// Also log each revenue report as an ordinary event (default true).
    static void SetLogAdRevenueAsEvent(bool on);
    /// Debug logging, init with key and app id, the ad-revenue module, start, push tokens.
    void Initialize();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& paramName, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& paramName, int value);
    static void LogEvent(const std::string& name, const std::string& paramName, double value);
    static void LogEvent(const std::string& name, const sdk::TextMap& values);
    /// `value` in micro-units of the currency. False (with an error) when `additionalData`
    /// repeats a key of the report; nothing is reported then.
    static bool TrackRevenueAdmob(double value, const std::string& currencyCode, const std::string& eventName,
                                  const sdk::TextMap& additionalData);
    /// `value` in units of the currency.
    static bool TrackRevenueMAX(double value, const std::string& currencyCode, const std::string& eventName,
                                const sdk::TextMap& additionalData);
    /// The revenue text: seven decimals, point separator, whatever the locale.
    static std::string FormatRevenue(double revenue);

private:
    static bool TrackRevenue(bool admob, double revenue, const std::string& currencyCode, const std::string& eventName,
                             const sdk::TextMap& additionalData);
    static void CheckName(const std::string& name, const std::string& paramName);

    struct State : Singleton<State> {
        bool initialized = false;
        bool logAdRevenueAsEvent = true;
    };
};

} // namespace game
