// The analytics stand-in: the service's limits, the local queue and its warehouse export.
#include <filesystem>
#include <future>
#include <thread>

#include <unistd.h>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "sdk/analytics/LocalEventStore.h"
#include "sdk/analytics/StandInAnalytics.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<sdk::LocalEventStore> Memory() { return sdk::LocalEventStore::OpenInMemory(); }

// Scans the event's parameters in order and returns the value of the first one with this key, or
// null when there is none. The pointer leads into the event itself, so the event must outlive it.
const nlohmann::json* Param(const sdk::StoredEvent& e, const std::string& key) {
    for (const auto& p : e.params)
        if (p["key"] == key)
            return &p["value"];
    return nullptr;
}

// The process id in the name keeps test runs going on at the same time out of each other's
// folders.
fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("crowdrun_sdk_" + name + "_" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run may already have this name.
    // Removing a path that does not exist is not an error.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

// Each name is logged once with a good parameter, so the name alone decides the result. The length
// limit is tested on both sides: 40 letters are stored as sent, 41 turn into an "error" event with
// code 2.
TEST(StandInAnalytics, EventNamesTheServiceRefusesBecomeAnErrorEventNamingThem) {
    struct Case {
        std::string name;
        bool accepted;
    } cases[] = {
        {"Gameplay_win", true},
        {std::string(40, 'a'), true},
        {std::string(41, 'a'), false},
        {"a", true}, // the service takes one letter; the wrapper's own check reports it
        {"1stage", false},
        {"_stage", false},
        {"stage-1", false},
        {"stage 1", false},
        {"firebase_thing", false},
        {"google_thing", false},
        {"ga_thing", false},
        {"first_open", false}, // collected by the service itself
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name '" + c.name + "'");
        auto store = Memory();
        sdk::StandInAnalytics analytics(store, {0.0, sdk::DependencyStatus::Available});
        engine::LogCapture log;
        // A refused name still returns a value. The refusal can be seen only in the store and the
        // log.
        ASSERT_TRUE(analytics.LogEvent(c.name, {{"stage_id", int64_t{3}}}).has_value()) << "never fails the call";
        auto events = store->Events();
        ASSERT_EQ(events.size(), 2u) << "the install's own first_open, then the call";
        // Index 0 holds the first_open that the new install records by itself, so the logged call
        // is at index 1.
        const sdk::StoredEvent& e = events[1];
        if (c.accepted) {
            EXPECT_EQ(e.name, c.name);
            EXPECT_EQ((*Param(e, "stage_id"))["int_value"], 3);
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
        } else {
            // The refused event is replaced, not dropped: the count stays at two, and the rejected
            // name moves into firebase_error_value.
            EXPECT_EQ(e.name, "error");
            ASSERT_NE(Param(e, "firebase_error"), nullptr);
            EXPECT_EQ((*Param(e, "firebase_error"))["int_value"], 2);
            EXPECT_EQ((*Param(e, "firebase_error_value"))["string_value"], c.name.substr(0, 100));
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "reported, never silently";
        }
    }
}

// Unlike a bad event name, a bad parameter costs only itself. The codes tell the reasons apart: 3
// for a bad parameter name, 4 for a text that is too long, 5 for too many parameters. Text length
// is counted in characters, so 100 two-byte characters pass although they take 200 bytes.
TEST(StandInAnalytics, BadParametersAreDroppedAndTheEventCarriesTheErrorCode) {
    std::vector<sdk::EventParameter> many;
    // Makes p0 to p25, one more than the 25 that are kept.
    for (int i = 0; i < 26; ++i)
        many.push_back({"p" + std::to_string(i), int64_t{i}});
    struct Case {
        std::string label;
        std::vector<sdk::EventParameter> params;
        size_t kept;
        int error; // 0: none
    } cases[] = {
        {"100-character text", {{"message", std::string(100, 'x')}}, 1, 0},
        {"101-character text", {{"message", std::string(101, 'x')}}, 0, 4},
        {"100 two-byte characters", {{"message", [] { std::string s; for (int i = 0; i < 100; ++i) s += "\xc3\xa9"; return s; }()}}, 1, 0},
        {"parameter name of 41", {{std::string(41, 'p'), 1.5}}, 0, 3},
        {"reserved parameter prefix", {{"firebase_x", 1.5}, {"ok", 2.5}}, 1, 3},
        {"26 parameters", many, 25, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto store = Memory();
        sdk::StandInAnalytics analytics(store, {});
        engine::LogCapture log;
        analytics.LogEvent("Gameplay_start", c.params);
        // Copied out of the list, so the pointers Param returns stay valid for the checks below.
        const sdk::StoredEvent e = store->Events().back();
        EXPECT_EQ(e.name, "Gameplay_start") << "the event itself is kept";
        // An error adds two parameters, the code and the offending value, and they do not count
        // towards the limit. The case with 26 parameters therefore ends with 25 + 2 = 27.
        size_t errorParams = c.error != 0 ? 2 : 0;
        EXPECT_EQ(e.params.size(), c.kept + errorParams);
        if (c.error != 0) {
            EXPECT_EQ((*Param(e, "firebase_error"))["int_value"], c.error);
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        } else {
            EXPECT_EQ(Param(e, "firebase_error"), nullptr);
        }
    }
}

// A property is not an event of its own, so the test logs a plain event afterwards and looks at
// what it carries. Names may have 24 characters and values 36; one more of either is refused.
TEST(StandInAnalytics, UserPropertiesFollowTheirLimitsAndRideOnLaterEvents) {
    struct Case {
        std::string name, value;
        bool accepted;
    } cases[] = {
        {"VersionCode", "1.0.1", true},
        {std::string(24, 'v'), std::string(36, 'x'), true},
        {std::string(25, 'v'), "1", false},
        {"VersionCode", std::string(37, 'x'), false},
        {"user_id", "1", false},
        {"ga_version", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " = " + c.value);
        auto store = Memory();
        sdk::StandInAnalytics analytics(store, {});
        analytics.SetUserProperty(c.name, c.value);
        analytics.LogEvent("Home_View", {});
        auto events = store->Events();
        const auto& last = events.back();
        if (c.accepted) {
            ASSERT_EQ(last.userProperties.size(), 1u);
            EXPECT_EQ(last.userProperties[0]["key"], c.name);
            EXPECT_EQ(last.userProperties[0]["value"]["string_value"], c.value);
        } else {
            EXPECT_TRUE(last.userProperties.empty());
            // The refusal is recorded at the moment of the call, so the order is first_open,
            // error, Home_View, and the error is next to last.
            EXPECT_EQ(events[events.size() - 2].name, "error");
        }
    }
}

TEST(StandInAnalytics, DependencyCheckAnswersOnAnotherThreadAfterItsDelay) {
    auto store = Memory();
    // Carries the status and the answering thread's id together, so that both can be checked on
    // the test's thread.
    std::promise<std::pair<sdk::DependencyStatus, std::thread::id>> answer;
    {
        sdk::StandInAnalytics analytics(store, {0.05, sdk::DependencyStatus::UnavailableDisabled});
        analytics.CheckAndFixDependenciesAsync(
            [&](sdk::DependencyStatus s) { answer.set_value({s, std::this_thread::get_id()}); });
        auto [status, thread] = answer.get_future().get();
        EXPECT_EQ(status, sdk::DependencyStatus::UnavailableDisabled);
        EXPECT_NE(thread, std::this_thread::get_id());
    }
    // A stand-in destroyed while a check waits answers nobody (and does not hang).
    bool called = false;
    {
        sdk::StandInAnalytics analytics(store, {60.0, sdk::DependencyStatus::Available});
        analytics.CheckAndFixDependenciesAsync([&](sdk::DependencyStatus) { called = true; });
    }
    EXPECT_FALSE(called);
}

// Writes through one store, closes it, and reads everything back through a second one on the same
// folder. What the second store returns must therefore have come from disk.
TEST(LocalEventStore, EventsSurviveReopeningAndExportInTheWarehouseShape) {
    fs::path dir = FreshFolder("export");
    std::string pseudoId;
    {
        std::string error;
        std::shared_ptr<sdk::LocalEventStore> store = sdk::LocalEventStore::Open(dir.string(), error);
        ASSERT_NE(store, nullptr) << error;
        sdk::StandInAnalytics analytics(store, {});
        analytics.SetUserProperty("VersionCode", "1.0.1");
        analytics.LogEvent("Gameplay_Win_Stage_1", {{"first_win_rate", 1.0}, {"revive", int64_t{0}},
                                                    {"step_id", std::string("gate'); DROP TABLE events;--")}});
        // The custom key, the log line and the exception go to the crash records, not to the
        // events. That is why the export below has only two rows.
        analytics.SetCustomKey("level", "1");
        analytics.Log("entered level 1");
        analytics.RecordException("ArgumentException", "bad name");
        pseudoId = store->PseudoUserId();
    }
    std::string error;
    auto store = sdk::LocalEventStore::Open(dir.string(), error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->PseudoUserId(), pseudoId) << "the install keeps its pseudo id";
    std::ostringstream out;
    store->ExportJsonLines(out, {"LINUX", "com.tarvik.crowdrun", "1.0.1"});
    std::istringstream lines(out.str());
    std::string line;
    std::vector<nlohmann::json> rows;
    while (std::getline(lines, line))
        rows.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["event_name"], "first_open");
    const nlohmann::json& win = rows[1];
    EXPECT_EQ(win["event_name"], "Gameplay_Win_Stage_1");
    // The bound is 1.6e15. The same moment in milliseconds would be near 1.6e12 and fail, so this
    // catches a wrong unit.
    EXPECT_GT(win["event_timestamp"].get<int64_t>(), int64_t{1600000000} * 1000000) << "microseconds";
    EXPECT_EQ(win["event_date"].get<std::string>().size(), 8u);
    EXPECT_EQ(win["user_pseudo_id"], pseudoId);
    EXPECT_EQ(win["platform"], "LINUX");
    EXPECT_EQ(win["app_info"]["version"], "1.0.1");
    // The type passed in picks the field: 1.0 is stored as a double although it is whole, and the
    // int64_t zero below stays an integer.
    EXPECT_EQ(win["event_params"][0]["value"]["double_value"], 1.0);
    EXPECT_EQ(win["event_params"][1]["value"]["int_value"], 0);
    EXPECT_EQ(win["event_params"][2]["value"]["string_value"], "gate'); DROP TABLE events;--")
        << "texts are bound, never part of the SQL";
    EXPECT_EQ(win["user_properties"][0]["key"], "VersionCode");
    auto crash = store->CrashRecords();
    // Records come back in the order they were made: key, log line, exception.
    ASSERT_EQ(crash.size(), 3u);
    EXPECT_EQ(crash[0].kind, "custom_key");
    EXPECT_EQ(crash[1].text, "entered level 1");
    EXPECT_EQ(crash[2].kind, "non_fatal");
    fs::remove_all(dir);
}
