// The analytics gateway: readiness, what happens to calls before it, and the name checks of
// development builds.
#include <gtest/gtest.h>

#include "ServicesTestKit.h"
#include "engine/log/Log.h"
#include "game/services/Analytics.h"
#include "game/services/FirebaseManager.h"

using services_test::Launch;
using services_test::Profile;

namespace {
// Counts exact name matches over the whole store, whatever their origin, so 0 means the event was
// never written.
int Stored(sdk::LocalEventStore& store, const std::string& name) {
    int n = 0;
    for (const auto& e : store.Events())
        n += e.name == name ? 1 : 0;
    return n;
}
} // namespace

TEST(FirebaseManager, CallsBeforeReadinessAreDroppedWithOneErrorThenEventsReachTheStore) {
    engine::MemorySettingsStore settings;
    Launch launch(settings, Profile("normal"));
    // Capture begins after the launch is built, so the single error counted below comes from the
    // four calls and not from construction.
    engine::LogCapture log;
    ASSERT_FALSE(game::FirebaseManager::ReadinessKnown()) << "the answer comes in a later frame";
    game::Analytics::LogEvent("Main_Show", {game::AnalyticsParameter::Int("stage_id", 1)});
    game::FirebaseManager::LogEvent("Gameplay_start", "stage_id", 1);
    game::FirebaseManager::LogEvent("Home_View");
    game::FirebaseManager::SetUserProperties("VersionCode", "1.0.1");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "the 'not set' error once, however many calls";
    // Two flags keep "not called yet" apart from "called with false". The callback holds them by
    // reference and runs during Settle, so they must still be alive then.
    bool called = false;
    bool answer = false;
    game::FirebaseManager::CheckWaitForReady(game::FirebaseManager::ReadyCallback([&](bool ready) {
        called = true;
        answer = ready;
    }));
    EXPECT_FALSE(called);

    launch.Settle();
    ASSERT_TRUE(called);
    EXPECT_TRUE(answer);
    EXPECT_EQ(Stored(launch.Events(), "Main_Show"), 0) << "dropped, not queued";
    EXPECT_EQ(Stored(launch.Events(), "Gameplay_start"), 0);
    game::Analytics::LogEvent("Main_Show", {game::AnalyticsParameter::Int("stage_id", 1)});
    EXPECT_EQ(Stored(launch.Events(), "Main_Show"), 1) << "FirebaseManager is the sink behind Analytics";

    // Readiness is already known here and no frame runs before the check, so the callback must
    // fire inside the call. The flag turns true only if the value passed in equals the one
    // FirebaseReady reports.
    bool late = false;
    game::FirebaseManager::CheckWaitForReady(
        game::FirebaseManager::ReadyCallback([&](bool ready) { late = ready == game::FirebaseManager::FirebaseReady(); }));
    EXPECT_TRUE(late) << "called back at once with the known value";
}

TEST(FirebaseManager, AnUnusableServiceSwitchesAnalyticsOffAndSaysWhy) {
    engine::MemorySettingsStore settings;
    Launch launch(settings, Profile("offline"));
    engine::LogCapture log;
    launch.Settle();
    // Known and ready are separate answers: a service that can't be used still settles the
    // question, with a no, so callers stop waiting.
    ASSERT_TRUE(game::FirebaseManager::ReadinessKnown());
    EXPECT_FALSE(game::FirebaseManager::FirebaseReady());
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableOther"));
    // Counted after start-up, so the check covers just the two calls below. Neither an event nor a
    // crash line may be stored while the service is unusable.
    size_t before = launch.Events().Events().size();
    game::FirebaseManager::LogEvent("Home_View");
    game::FirebaseManager::LogCrashlytics("a line");
    EXPECT_EQ(launch.Events().Events().size(), before);
    EXPECT_TRUE(launch.Events().CrashRecords().empty());
    EXPECT_TRUE(log.Contains("Firebase not ready"));
}

TEST(FirebaseManager, DevelopmentBuildsReportBadNamesAndStillLogTheEvent) {
    // Each failing row breaks one rule, hence one report. Event and parameter names may have 40
    // characters and values 100, with 41 and 101 reported. One-character names, names starting
    // with a digit or underscore, and names with a hyphen or space are reported too.
    struct Case {
        std::string event, param, value;
        int reports;
    } cases[] = {
        {std::string(40, 'e'), "p1", "v", 0},
        {std::string(41, 'e'), "p1", "v", 1},
        {"Event", "p", "v", 1},
        {"Event", std::string(41, 'p'), "v", 1},
        {"Event", "p1", std::string(100, 'v'), 0},
        {"Event", "p1", std::string(101, 'v'), 1},
        {"a", "p1", "v", 1},
        {"1abc", "p1", "v", 1},
        {"_abc", "p1", "v", 1},
        {"ab-c", "p1", "v", 1},
        {"ab c", "p1", "v", 1},
        {"Event", "bad-param", "v", 1},
    };
    engine::MemorySettingsStore settings;
    for (bool development : {true, false}) {
        // Both modes run the same table on a launch of their own, so the crash records counted at
        // the end belong to one mode only.
        Launch launch(settings, Profile("normal"), {}, development);
        launch.Settle();
        for (const Case& c : cases) {
            SCOPED_TRACE((development ? "development: " : "release: ") + c.event + " / " + c.param);
            engine::LogCapture log;
            size_t before = launch.Events().Events().size();
            game::FirebaseManager::LogEvent(c.event, c.param, c.value);
            // Reports are logged at exception level. A release build must stay silent even for the
            // rows that development reports.
            EXPECT_EQ(log.Count(engine::LogLevel::Exception), development ? static_cast<size_t>(c.reports) : 0u);
            EXPECT_EQ(launch.Events().Events().size(), before + 1) << "validation never blocks the event";
            EXPECT_EQ(log.Contains("<color=yellow>firebase log:</color> " + c.event), development) << "the echo";
        }
        size_t reports = 0;
        for (const auto& r : launch.Events().CrashRecords())
            reports += r.kind == "non_fatal" ? 1 : 0;
        // Ten of the twelve rows are faulty, and each adds one record over the launch. The
        // 40-character name and the 100-character value are just within the limits and add none.
        EXPECT_EQ(reports, development ? 10u : 0u) << "each report is also a non-fatal crash report";
    }
}

TEST(FirebaseManager, ScreenViewsUserPropertiesAndCrashRecordsReachTheStore) {
    engine::MemorySettingsStore settings;
    Launch launch(settings, Profile("normal"));
    launch.Settle();
    game::FirebaseManager::LogScreenView("Home", "Main");
    game::FirebaseManager::SetUserProperties("VersionCode", "1.0.1");
    game::FirebaseManager::LogGameEvent("step", "gate_3");
    game::FirebaseManager::SetCustomKey("level", "4");
    game::FirebaseManager::LogCrashlytics("boss reached");
    auto events = launch.Events().Events();
    ASSERT_GE(events.size(), 2u);
    // The screen view and the game event are the last two entries, though three more calls were
    // made: the user property travels on the next event and makes none of its own, and the custom
    // key and the log line go to the crash records.
    const auto& view = events[events.size() - 2];
    EXPECT_EQ(view.name, "screen_view");
    EXPECT_EQ(view.params[0]["key"], "screen_name");
    EXPECT_EQ(view.params[0]["value"]["string_value"], "Home");
    EXPECT_EQ(events.back().name, "game_event_release");
    EXPECT_EQ(events.back().userProperties[0]["key"], "VersionCode");
    auto crash = launch.Events().CrashRecords();
    ASSERT_EQ(crash.size(), 2u);
    EXPECT_EQ(crash[0].key, "level");
    EXPECT_EQ(crash[1].text, "boss reached");
}
