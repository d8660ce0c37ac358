// The whole game, headless, through the real boot: its analytics export holds the catalogue's
// events of two played levels in order with their parameters, and a kill during play loses no
// event that was reported as stored.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ServicesTestKit.h"
#include "engine/input/TouchInput.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/TarvikAdsManager.h"
#include "sdk/mediation/StandInMediation.h"
#include "game/level/PlaySceneController.h"
#include "game/scenes/Manager.h"
#include "game/screens/WinClassicSceneController.h"
#include "engine/ui/RectTransform.h"

using services_test::FreshFolder;
using services_test::WriteFile;

namespace {

// Plays two levels in-process with scripted touches, then starts the app as a separate process on
// the same data folder to export what was stored, and checks the exported rows by position. The
// second test starts the app as a child, reads its stderr through a pipe and kills it once the
// level's start is reported, then opens the event store on the folder the child left. Both rely on
// the folder outliving the process that wrote it, and both wait for the child to end before
// reading results. The helper here looks up one parameter of an exported row.
nlohmann::json Value(const nlohmann::json& line, const std::string& key) {
    // A linear search in which the first entry with the key wins. The row must hold
    // "event_params", since indexing a const json does not insert a missing member.
    for (const auto& p : line["event_params"])
        if (p["key"] == key)
            return p["value"];
    // A missing key gives JSON null, so an EXPECT_EQ on its "int_value" fails as a mismatch, while
    // get<double>() on it throws and fails the test that way.
    return nullptr;
}

} // namespace

TEST(GameAnalyticsScenario, TwoPlayedLevelsLeaveTheCatalogueEventsInOrderInTheExport) {
    auto dir = FreshFolder("scenario");
    WriteFile(dir / "service_profile.json",
              R"({"profile":"normal","readiness_delay_seconds":0,"fetch_latency_seconds":0,"attribution_dev_key":"k"})");
    {
        // This scope ends the runtime before the export process below is started on the same data
        // folder.
        engine::Runtime rt{game::GameRuntimeOptions()};
        game::InstallGameSystems(rt);
        game::GameBootOptions boot;
        boot.dataDir = dir.string();
        ASSERT_TRUE(game::RegisterGame(rt, boot));
        game::Manager::SetSceneFadeDuration(0.0f);
        // Tests the condition before each frame and once more at the end, so a condition met by
        // the very last frame still counts. The condition may be called again after it has held,
        // so it must be repeatable. The limit is in frames: 600 is 10 simulated seconds.
        auto runUntil = [&](const std::function<bool()>& done, int maxFrames) {
            for (int i = 0; i < maxFrames && !done(); ++i)
                rt.Frame(1.0f / 60.0f);
            return done();
        };
        ASSERT_TRUE(runUntil([] { return game::Manager::MainSceneName() == game::PlaySceneController::GAMEPLAY_SCENE; }, 600));
        auto* touch = rt.GetSystem<engine::TouchInput>();
        int64_t finger = 0;
        // Two levels, each run down the middle to its reward stairs and paid on the real win
        // screen, whose next-level button loads the second.
        for (int level = 1; level <= 2; ++level) {
            rt.RunFrames(5);
            game::PlaySceneController* session = game::PlaySceneController::Instance();
            ASSERT_NE(session, nullptr);
            ASSERT_EQ(session->BuiltLevel(), level);
            // The finger stays down and is not moved until the end is reached. Its id grows at
            // each press, so the matching release can use the same variable.
            touch->ScriptPointerDown(++finger, {270, 300});
            ASSERT_TRUE(runUntil([&] { return session->GetIfReachedEndLevel(); }, 60 * 90)) << "level " << level;
            touch->ScriptPointerUp(finger);
            game::WinClassicSceneController* win = nullptr;
            // The controller is looked up afresh on every check, because it does not exist until
            // the win screen loads. Being found is not enough: it must also be the top controller
            // before its button is pressed.
            ASSERT_TRUE(runUntil([&] {
                auto found = rt.GetWorld().FindObjectsOfType<game::WinClassicSceneController>();
                win = found.empty() ? nullptr : found.front();
                return win != nullptr && game::Manager::TopController() == win;
            }, 60 * 30)) << "the stairs end level " << level << " on the classic win screen";
            // The win screen's interstitial (a test ad that closes itself) comes and goes first.
            auto* standIn = dynamic_cast<sdk::StandInMediation*>(game::MediationSdk::Service());
            // The cast gives null for a missing service or one of another type, so this must pass
            // before the wait below dereferences it.
            ASSERT_NE(standIn, nullptr) << "the real mediation stand-in";
            ASSERT_TRUE(runUntil([&] {
                game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
                return ads != nullptr && !ads->IsLoadingOn() && standIn->Presenter().Current() == nullptr;
            }, 60 * 30));
            // Runs on level 2 as well, ahead of the break: the expected list has a banner
            // impression after the InterClose of both levels.
            rt.RunSeconds(1.5);
            if (level == 2)
                break;
            ASSERT_TRUE(win->_nextLevelButton);
            // The tap point is taken from the button's own rectangle, so the test does not depend
            // on where the layout puts it.
            const glm::vec2 centre =
                win->_nextLevelButton->Owner().GetComponent<engine::ui::RectTransform>()->ScreenCenter();
            touch->ScriptPointerDown(++finger, centre);
            // Frames run between press and release, so the two do not arrive in the same frame.
            rt.RunFrames(2);
            touch->ScriptPointerUp(finger);
            // The old session pointer is compared but not dereferenced, as its scene may already
            // be gone. Without that comparison the old controller could be taken for the new one
            // while the scene changes.
            ASSERT_TRUE(runUntil([&] {
                auto* next = game::PlaySceneController::Instance();
                return next != nullptr && next != session && next->BuiltLevel() == 2;
            }, 600));
        }
    }

    const std::string exportFile = (dir / "export.jsonl").string();
    pid_t child = fork();
    if (child == 0) {
        // The path appears twice, as the file to run and as argv[0]. The cast on the last argument
        // matters because a variadic call needs a real null pointer to end the list.
        execl(CROWDRUN_APP_PATH, CROWDRUN_APP_PATH, "--data-dir", dir.c_str(), "--analytics-export",
              exportFile.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit leaves without running the exit handlers or flushing
        // the stdio buffers copied from the test process, and 127 fails the status check below.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::ifstream in(exportFile);
    std::vector<nlohmann::json> analytics;
    std::vector<std::string> attribution;
    // The export holds one JSON object per line. Analytics rows are kept whole for the parameter
    // checks, the others by name alone.
    for (std::string line; std::getline(in, line);) {
        auto row = nlohmann::json::parse(line);
        if (row["collected_by"] == "analytics")
            analytics.push_back(row);
        else
            attribution.push_back(row["event_name"]);
    }
    std::vector<std::string> names;
    for (const auto& row : analytics)
        names.push_back(row["event_name"]);
    // The play scene's banner pays its impression as it comes on screen; the won level unlocks
    // level 2, where the win screen's interstitial is allowed: its paid impression follows the win.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "first_open", "Splash_Show",
                         "Main_Show", "Gameplay_start", "paid_ad_banner", "ad_impression", "Gameplay_Win_Stage_1",
                         "Gameplay_win", "paid_ad_interstitial", "ad_impression", "InterClose", "paid_ad_banner",
                         "ad_impression",
                         "Main_Show", "Gameplay_start", "paid_ad_banner", "ad_impression", "Gameplay_Win_Stage_2",
                         "Gameplay_win", "paid_ad_interstitial", "ad_impression", "InterClose", "paid_ad_banner",
                         "ad_impression"}));
    // Two launch events and 11 for each level: 2 + 2 * 11 = 24. It is an ASSERT because the fixed
    // indices below would otherwise run past the end.
    ASSERT_EQ(analytics.size(), 24u);
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Level 2 starts 11 rows after level 1, at 2 + 11 = 13. From there +4 is the stage win, +5
        // Gameplay_win, +6 the paid interstitial, +7 its impression and +8 InterClose. An event
        // added to the catalogue's order shifts these offsets.
        const size_t at = level == 1 ? 2 : 13; // its "Main_Show"
        EXPECT_EQ(Value(analytics[at], "stage_id")["int_value"], level);
        EXPECT_EQ(Value(analytics[at], "session_id")["int_value"], 1) << "the ads layer counted this first launch";
        EXPECT_EQ(Value(analytics[at + 1], "stage_id")["int_value"], level);
        EXPECT_EQ(Value(analytics[at + 2], "placement_id")["string_value"], "100") << "the play scene's banner";
        const auto& win = analytics[at + 4];
        EXPECT_EQ(Value(win, "first_win_rate")["double_value"], 1.0);
        EXPECT_GT(Value(win, "play_time_sec")["double_value"].get<double>(), 2.0);
        EXPECT_EQ(Value(win, "revive")["int_value"], 0);
        EXPECT_GT(Value(win, "units_finish")["double_value"].get<double>(), 0.0);
        EXPECT_GT(Value(win, "coin_earn")["double_value"].get<double>(), 0.0) << "the stairs paid";
        EXPECT_EQ(Value(analytics[at + 5], "stage_id")["int_value"], level);
        EXPECT_EQ(analytics[at + 5]["user_properties"][0]["key"], "VersionCode");
        EXPECT_EQ(analytics[at + 5]["user_properties"][0]["value"]["string_value"], "1.0.1");
        const auto& inter = analytics[at + 6];
        EXPECT_EQ(Value(inter, "placement_id")["string_value"], "301");
        EXPECT_EQ(Value(inter, "ad_unit_id")["string_value"], "standin-inter-1");
        EXPECT_EQ(Value(inter, "revenue_source")["string_value"], "Max");
        EXPECT_NEAR(Value(analytics[at + 7], "value")["double_value"].get<double>(), 0.0132, 1e-9);
        // The count runs on across levels, "1" and then "2", and is exported as a string.
        EXPECT_EQ(Value(analytics[at + 8], "count")["string_value"], std::to_string(level)) << "closed interstitials";
    }
    for (const auto& row : analytics)
        EXPECT_EQ(row["user_pseudo_id"], analytics[0]["user_pseudo_id"]);
    // The interstitial's revenue reaches attribution too.
    std::vector<std::string> expectedAttribution{"uninstall_token_set"};
    // Three paid ads on each of two levels make 6 pairs, 13 names with the token event.
    for (int paid = 0; paid < 6; ++paid) // each level's banner, interstitial and banner again
        expectedAttribution.insert(expectedAttribution.end(), {"ad_revenue", "show_ad"});
    EXPECT_EQ(attribution, expectedAttribution);
    std::filesystem::remove_all(dir);
}

TEST(GameAnalyticsScenario, AKillDuringPlayLosesNoEventReportedAsStored) {
    auto dir = FreshFolder("kill");
    WriteFile(dir / "service_profile.json", R"({"readiness_delay_seconds":0,"fetch_latency_seconds":0})");
    const std::string script = WriteFile(dir / "touch.input", "1 down 270 300\n");
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        close(err[1]);
        // The frame count is far more than the test needs, so that the child is still running when
        // the kill comes.
        execl(CROWDRUN_APP_PATH, CROWDRUN_APP_PATH, "--headless", "--frames", "1000000", "--data-dir", dir.c_str(),
              "--input-script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its copy of the write end, or read() would not report end of file when
    // the child exits early, and the loop would hang.
    close(err[1]);
    // "Analytics: stored event #N name" is written after the event is committed.
    const std::regex STORED(R"(stored event #(\d+) (\w+))");
    std::map<long, std::string> reported;
    std::string pending;
    char buffer[4096];
    bool killed = false;
    while (!killed) {
        ssize_t n = read(err[0], buffer, sizeof buffer);
        // End of file or a read error leaves killed false, which the assertion after the loop
        // reports.
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(n));
        size_t end;
        // A read can end in the middle of a line, so only complete lines are matched and the tail
        // waits for the next read. Otherwise "#3 Main" cut from "#3 Main_Show" would be recorded
        // as a wrong name.
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::smatch m;
            if (std::regex_search(line, m, STORED)) {
                reported[std::stol(m[1])] = m[2];
                if (m[2] == "Gameplay_start") {
                    // SIGKILL cannot be caught, so the child has no chance to flush or close
                    // anything: what the store holds afterwards was already written.
                    kill(child, SIGKILL);
                    killed = true;
                    break;
                }
            }
        }
    }
    close(err[0]);
    int status = 0;
    // Waiting also makes sure the child is gone before its store is opened here.
    waitpid(child, &status, 0);
    ASSERT_TRUE(killed) << "the child never reported the level's start";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    std::string error;
    auto store = sdk::LocalEventStore::Open(dir.string(), error);
    ASSERT_NE(store, nullptr) << error;
    std::map<long, std::string> stored;
    for (const auto& e : store->Events())
        stored[static_cast<long>(e.sequence)] = e.name;
    ASSERT_GE(reported.size(), 4u) << "first_open, Splash_Show, Main_Show, Gameplay_start";
    // The check runs one way: the store may hold more events than were read from the pipe. A lost
    // event shows as an empty name, which operator[] inserts for an absent sequence.
    for (const auto& [sequence, name] : reported)
        EXPECT_EQ(stored[sequence], name) << "event #" << sequence;
    std::filesystem::remove_all(dir);
}
