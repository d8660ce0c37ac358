#pragma once
// A runtime with the ads layer over the real mediation stand-in (on the frame clock), and a
// scripted game around it: remote values, recorded analytics and revenue, a memory store.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/ads/AdsTemplates.h"
#include "game/ads/IAdsHost.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/ads/TarvikAdsManagerCallbacks.h"
#include "sdk/mediation/StandInMediation.h"
#include "sdk/mediation/StandInMediationClock.h"

namespace adstest {

inline constexpr float FRAME = 1.0f / 60.0f;

struct LoggedEvent {
    std::string name;
    std::vector<game::AdsEventParameter> parameters;
};

class ScriptedHost : public game::IAdsHost {
public:
    std::map<std::string, std::string> remote;
    bool fetchSucceeds = true;
    bool online = true;
    std::vector<LoggedEvent> events;
    std::vector<std::pair<bool, double>> revenue;
    engine::MemorySettingsStore store;

    // A missing key gives the caller's default. A present one goes through std::stoi, so "5"
    // becomes 5 and text that does not begin with a number throws.
    int GetRemoteInt(const std::string& key, int d) override {
        auto it = remote.find(key);
        return it != remote.end() ? std::stoi(it->second) : d;
    }
    // Only the exact text "true" counts as true: "1" or "True" reads as false even when the
    // default is true.
    bool GetRemoteBool(const std::string& key, bool d) override {
        auto it = remote.find(key);
        return it != remote.end() ? it->second == "true" : d;
    }
    std::string GetRemoteString(const std::string& key, const std::string& d) override {
        auto it = remote.find(key);
        return it != remote.end() ? it->second : d;
    }
    // Answers inside the call, before any frame runs, with the value fetchSucceeds has at that
    // moment.
    void WhenRemoteFetchEnded(std::function<void(bool)> onEnded) override { onEnded(fetchSucceeds); }
    void LogEvent(const std::string& name, const std::vector<game::AdsEventParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    void TrackRevenue(bool max, double value, const std::string&, const std::map<std::string, std::string>&) override {
        revenue.emplace_back(max, value);
    }
    engine::ISettingsStore* Settings() override { return &store; }
    bool CanConnectToInternet() override { return online; }

    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events)
            n += e.name == name;
        return n;
    }
    // Walks backwards to find the latest match and returns null if there is none. The pointer goes
    // into the events vector, so another logged event may invalidate it.
    const LoggedEvent* Last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }
};

/// The names of an event's parameters in order, and one as text or number.
inline std::vector<std::string> Names(const LoggedEvent& e) {
    std::vector<std::string> names;
    for (const auto& p : e.parameters)
        names.push_back(p.name);
    return names;
}
inline std::string Text(const LoggedEvent& e, const std::string& name) {
    for (const auto& p : e.parameters)
        if (p.name == name)
            if (const auto* t = std::get_if<std::string>(&p.value))
                return *t;
    return "<none>";
}
// Matches only a value stored as double, with no conversion from other types; otherwise the result
// is -12345.0, which a test is unlikely to expect.
inline double Number(const LoggedEvent& e, const std::string& name) {
    for (const auto& p : e.parameters)
        if (p.name == name)
            if (const auto* d = std::get_if<double>(&p.value))
                return *d;
    return -12345.0;
}

class AdsTest : public ::testing::Test {
protected:
    // The mere presence of the variable turns the log echo on, whatever its value.
    void SetUp() override { engine::Log::SetEcho(getenv("ADS_ECHO") != nullptr); }

    /// Joins the ads layer over a stand-in with `profile`. `mediationOverride` replaces the
    /// service the layer talks to (a wrapper around the stand-in).
    void SetUpAds(sdk::MediationProfile profile = {}, bool autoClose = true,
                  std::function<std::shared_ptr<sdk::IMediationService>(std::shared_ptr<sdk::StandInMediation>)>
                      mediationOverride = nullptr) {
        game::InstallGameSystems(rt);
        rt.GetScreen().SetSize(540, 960);
        game::AdsTemplates::Register(rt);
        sdk::StandInMediationOptions options;
        options.profile = profile;
        options.drivenClock = true;
        options.autoCloseAds = autoClose;
        mediation = std::make_shared<sdk::StandInMediation>(rt, options);
        game::MediationSdk::Set(mediationOverride ? mediationOverride(mediation) : mediation);
        rt.AddSystem(std::make_unique<sdk::StandInMediationClock>(mediation));
        game::TarvikAdsManager::SetHost(&host);
        mainThread = std::this_thread::get_id();
    }

    /// The manager, started, with its preloads done (each format ready or given up).
    game::TarvikAdsManager& Start(double preloadSeconds = 3.0) {
        game::TarvikAdsManager* manager = game::TarvikAdsManager::Instance();
        EXPECT_NE(manager, nullptr);
        bool done = false;
        manager->Initialize([&done](bool) { done = true; });
        // EXPECT rather than ASSERT, because the fatal macros need a function that returns void.
        EXPECT_TRUE(RunUntil([&] { return done; }, 40.0)) << "the start ends";
        rt.RunSeconds(preloadSeconds, FRAME);
        return *manager;
    }

    // The condition is tested before each frame, so one that already holds costs no time, and once
    // more at the end to see the effect of the last frame. The default of 10 seconds is 600
    // frames.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (condition())
                return true;
            rt.Frame(FRAME);
        }
        return condition();
    }

    game::TarvikAdsManagerCallbacks& Events() { return game::TarvikAdsManagerCallbacks::Get(); }

    engine::Runtime rt{game::GameRuntimeOptions()};
    ScriptedHost host;
    std::shared_ptr<sdk::StandInMediation> mediation;
    std::thread::id mainThread;
};

} // namespace adstest
