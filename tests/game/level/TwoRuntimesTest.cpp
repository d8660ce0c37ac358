// Two whole games in one process, one per thread, as the level checker runs them: each plays
// level 1 with its real crowd to the ending, with its own saves, events and analytics.
#include <array>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/input/TouchInput.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/core/GameEventsManager.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/Manager.h"
#include "game/services/Analytics.h"

namespace {

// Filled in by a game's thread and read by the test's thread only after the join, so it needs no
// lock. The defaults fail the checks, so a game that gives up early is reported as a failure.
struct Outcome {
    bool reachedEnd = false;
    int started = 0;
    int reachedEvents = 0;
    int analyticsStarts = 0;
    int builtLevel = -1;
    float coinsSeen = -1.0f;
    int frames = 0;
};

// One player's game, from an empty store to the ending of level 1. `coins` marks this game's
// records so that a leak from the other game would show.
void PlayLevelOne(float coins, engine::MemorySettingsStore& store, Outcome& out) {
    // Made before everything else, since the static calls below must find this thread's own game.
    engine::Runtime rt{game::GameRuntimeOptions()};
    game::InstallGameSystems(rt);
    game::RegisterGameContent(rt);
    game::SaveManager::SetStore(&store);
    // A local that dies before the runtime does, so it has to be taken out of Analytics again at
    // the end.
    game::RecordingAnalyticsSink analytics;
    game::Analytics::SetSink(&analytics);
    game::Manager::SetSceneFadeDuration(0.0f);
    game::SaveManager::PlayerProgressData().UnlockedLevel = 1;
    game::SaveManager::PlayerInventoryData().Coin = coins;

    // The callbacks write into the caller's Outcome and are registered before the scene loads, so
    // that the start of the level is not missed.
    game::GameEventsManager::GamePlayCallback onStarted([&out](const std::any&) { ++out.started; });
    game::GameEventsManager::GamePlayCallback onReached([&out](const std::any&) { ++out.reachedEvents; });
    auto& events = game::GameEventsManager::Instance();
    events.RegisterGamePlayEvent(game::GamePlayEvents::OnLevelStarted, onStarted);
    events.RegisterGamePlayEvent(game::GamePlayEvents::OnReachEndLevel, onReached);

    // The boot's own way in: save, the loading screen, then the gameplay scene behind it.
    game::GameSceneManager::LoadGamePlayScene();
    // Waits at most 600 frames, ten seconds of game time, for the gameplay scene; the null check
    // below then catches a scene that did not come up.
    for (int i = 0; i < 600 && game::Manager::MainSceneName() != game::PlaySceneController::GAMEPLAY_SCENE; ++i)
        rt.Frame(1.0f / 60.0f);
    rt.RunFrames(5);
    game::PlaySceneController* session = game::PlaySceneController::Instance();
    if (session == nullptr)
        return;
    auto* touch = rt.GetSystem<engine::TouchInput>();
    // The finger stays down for the whole run and is lifted only after the loop.
    touch->ScriptPointerDown(1, {270, 300});
    // The limit is 5400 frames, or 90 seconds of game time, so a crowd that gets stuck ends as a
    // failed check and not as a hang.
    while (!session->GetIfReachedEndLevel() && out.frames < 60 * 90) {
        rt.Frame(1.0f / 60.0f);
        ++out.frames;
    }
    touch->ScriptPointerUp(1);
    rt.RunFrames(3);
    // The test looks into the store afterwards, so the coins must be written out before the store
    // is detached.
    game::SaveManager::SavePlayerInventory();

    out.reachedEnd = session->GetIfReachedEndLevel();
    out.builtLevel = session->BuiltLevel();
    out.analyticsStarts = analytics.Count("Gameplay_start");
    out.coinsSeen = game::SaveManager::PlayerInventoryData().Coin;
    // The callbacks are destroyed before the runtime, so they leave the bus while both still
    // exist.
    events.UnRegisterGamePlayEvent(game::GamePlayEvents::OnLevelStarted, onStarted);
    events.UnRegisterGamePlayEvent(game::GamePlayEvents::OnReachEndLevel, onReached);
    game::SaveManager::SetStore(nullptr);
    game::Analytics::SetSink(nullptr);
}

} // namespace

TEST(TwoRuntimes, EachThreadPlaysLevelOneToTheEndingWithItsOwnSavesAndEvents) {
    // Each thread gets its own element of these arrays, and they outlive both threads because the
    // joins come before any reading.
    std::array<engine::MemorySettingsStore, 2> stores;
    std::array<Outcome, 2> outcomes;
    const std::array<float, 2> coins{11.0f, 22.0f};
    std::thread first([&] { PlayLevelOne(coins[0], stores[0], outcomes[0]); });
    std::thread second([&] { PlayLevelOne(coins[1], stores[1], outcomes[1]); });
    first.join();
    second.join();

    EXPECT_EQ(engine::Runtime::Current(), nullptr) << "the test's own thread never had a runtime";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("game " + std::to_string(i));
        const Outcome& o = outcomes[static_cast<size_t>(i)];
        EXPECT_TRUE(o.reachedEnd) << "after " << o.frames << " frames";
        EXPECT_GT(o.frames, 60 * 3) << "the crowd ran the whole road rather than starting at its end";
        EXPECT_EQ(o.builtLevel, 1);
        EXPECT_EQ(o.started, 1) << "each bus hears only its own game's start";
        EXPECT_EQ(o.reachedEvents, 1);
        EXPECT_EQ(o.coinsSeen, coins[static_cast<size_t>(i)]);
        auto& store = stores[static_cast<size_t>(i)];
        // The coins are cut to a whole number before the search, so "11" is found whether the
        // store holds 11 or 11.0.
        EXPECT_NE(store.GetString("PlayerInventory").find(std::to_string(static_cast<int>(coins[static_cast<size_t>(i)]))),
                  std::string::npos)
            << store.GetString("PlayerInventory");
        // PlayLevelOne saves only the inventory itself, so this text and its count of one play
        // must come from the game's own save.
        EXPECT_EQ(store.GetString("PlayerProgress"),
                  R"({"SaveName":"PlayerProgress","UnlockedLevel":1,"TimePlayedPerLevel":1})")
            << "the level load saved this game's progress";
    }
}
