// The whole game, headless, through the real boot: its analytics export holds the catalogue's
// events of a played level in order with their parameters, and a kill during play loses no
// event that was reported as stored.
#include <csignal>
#include <cstdio>
#include <fstream>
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
#include "game/level/PlaySceneController.h"
#include "game/scenes/Manager.h"

using services_test::FreshFolder;
using services_test::WriteFile;

namespace {

nlohmann::json Value(const nlohmann::json& line, const std::string& key) {
    for (const auto& p : line["event_params"])
        if (p["key"] == key)
            return p["value"];
    return nullptr;
}

} // namespace

TEST(GameAnalyticsScenario, APlayedLevelLeavesTheCatalogueEventsInOrderInTheExport) {
    auto dir = FreshFolder("scenario");
    WriteFile(dir / "service_profile.json",
              R"({"profile":"normal","readiness_delay_seconds":0,"fetch_latency_seconds":0,"attribution_dev_key":"k"})");
    {
        engine::Runtime rt{game::GameRuntimeOptions()};
        game::InstallGameSystems(rt);
        game::GameBootOptions boot;
        boot.dataDir = dir.string();
        ASSERT_TRUE(game::RegisterGame(rt, boot));
        game::Manager::SetSceneFadeDuration(0.0f);
        for (int i = 0; i < 600 && game::Manager::MainSceneName() != game::PlaySceneController::GAMEPLAY_SCENE; ++i)
            rt.Frame(1.0f / 60.0f);
        rt.RunFrames(5);
        game::PlaySceneController* session = game::PlaySceneController::Instance();
        ASSERT_NE(session, nullptr);
        auto* touch = rt.GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(1, {270, 300});
        for (int i = 0; i < 60 * 90 && !session->GetIfReachedEndLevel(); ++i)
            rt.Frame(1.0f / 60.0f);
        touch->ScriptPointerUp(1);
        ASSERT_TRUE(session->GetIfReachedEndLevel());
        session->WinLevel(session->GetRewardData()); // what the ending does once its count is done
        rt.RunFrames(3);
    }

    const std::string exportFile = (dir / "export.jsonl").string();
    pid_t child = fork();
    if (child == 0) {
        execl(CROWDRUN_APP_PATH, CROWDRUN_APP_PATH, "--data-dir", dir.c_str(), "--analytics-export",
              exportFile.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::ifstream in(exportFile);
    std::vector<nlohmann::json> analytics;
    std::vector<std::string> attribution;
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
    EXPECT_EQ(names, (std::vector<std::string>{"first_open", "Splash_Show", "Main_Show", "Gameplay_start",
                                               "paid_ad_banner", "ad_impression", "Gameplay_Win_Stage_1",
                                               "Gameplay_win", "paid_ad_interstitial", "ad_impression", "InterClose"}));
    ASSERT_EQ(analytics.size(), 11u);
    EXPECT_EQ(Value(analytics[4], "placement_id")["string_value"], "100");
    EXPECT_EQ(Value(analytics[8], "placement_id")["string_value"], "301");
    EXPECT_EQ(Value(analytics[8], "ad_unit_id")["string_value"], "standin-inter-1");
    EXPECT_EQ(Value(analytics[8], "revenue_source")["string_value"], "Max");
    EXPECT_NEAR(Value(analytics[9], "value")["double_value"].get<double>(), 0.0132, 1e-9);
    EXPECT_EQ(Value(analytics[10], "count")["string_value"], "1");
    EXPECT_EQ(Value(analytics[2], "stage_id")["int_value"], 1);
    EXPECT_EQ(Value(analytics[2], "session_id")["int_value"], 1) << "the ads layer counted this first launch";
    EXPECT_EQ(Value(analytics[3], "stage_id")["int_value"], 1);
    const auto& win = analytics[6];
    EXPECT_EQ(Value(win, "first_win_rate")["double_value"], 1.0);
    EXPECT_GT(Value(win, "play_time_sec")["double_value"].get<double>(), 2.0);
    EXPECT_EQ(Value(win, "revive")["int_value"], 0);
    EXPECT_GT(Value(win, "units_finish")["double_value"].get<double>(), 0.0);
    EXPECT_TRUE(Value(win, "coin_earn").contains("double_value"));
    EXPECT_EQ(Value(analytics[7], "stage_id")["int_value"], 1);
    EXPECT_EQ(analytics[7]["user_properties"][0]["key"], "VersionCode");
    EXPECT_EQ(analytics[7]["user_properties"][0]["value"]["string_value"], "1.0.1");
    for (const auto& row : analytics)
        EXPECT_EQ(row["user_pseudo_id"], analytics[0]["user_pseudo_id"]);
    // The interstitial's revenue reaches attribution too.
    EXPECT_EQ(attribution, (std::vector<std::string>{"uninstall_token_set", "ad_revenue", "show_ad", "ad_revenue",
                                                     "show_ad"}));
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
        execl(CROWDRUN_APP_PATH, CROWDRUN_APP_PATH, "--headless", "--frames", "1000000", "--data-dir", dir.c_str(),
              "--input-script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    // "Analytics: stored event #N name" is written after the event is committed.
    const std::regex STORED(R"(stored event #(\d+) (\w+))");
    std::map<long, std::string> reported;
    std::string pending;
    char buffer[4096];
    bool killed = false;
    while (!killed) {
        ssize_t n = read(err[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::smatch m;
            if (std::regex_search(line, m, STORED)) {
                reported[std::stol(m[1])] = m[2];
                if (m[2] == "Gameplay_start") {
                    kill(child, SIGKILL);
                    killed = true;
                    break;
                }
            }
        }
    }
    close(err[0]);
    int status = 0;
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
    for (const auto& [sequence, name] : reported)
        EXPECT_EQ(stored[sequence], name) << "event #" << sequence;
    std::filesystem::remove_all(dir);
}
