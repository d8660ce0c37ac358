/*
 * Drives a gameplay session through a real runtime and checks what it leaves behind: raised
 * events, recorded analytics, saved progress and the result screen it opens. The fixture swaps in
 * an in-memory save store, a recording analytics sink and stub result screens, then hooks
 * listeners that count four gameplay events. Play() writes the saved level, loads the gameplay
 * scene, lets it settle for a few frames and replaces the crowd with a fake whose count and
 * position the test controls. Tests then call the session or script touches, run frames and read
 * the counters. Saved progress, analytics and the opened list carry over between Play() calls
 * within one test.
 */
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/core/GameEventsManager.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/scenes/ScreenBuilder.h"
#include "game/services/Analytics.h"

using game::PlaySceneController;
using game::SaveManager;

namespace {

/// A result screen that keeps the reward data its opener passed.
class ResultScreen : public game::Controller {
public:
    // Empty until the registration callback in SetUp fills it in, because the three result scenes
    // share this one class.
    std::string name;
    // Stays without a value until OnActive runs, so a cast also proves that the opener passed
    // data.
    std::any received;
    std::string SceneName() const override { return name; }
    void OnActive(const std::any& data) override { received = data; }
};

/// Stands in for the crowd's brain: a count and a position on the road.
class FakeCrowd : public engine::Component, public game::IPlayerCrowd {
public:
    // Twelve is the number the win test expects to find again as BaseUnitCount once the end of the
    // level is reached.
    int count = 12;
    // Tests move this by hand; half the level length must read back as a travelled share of 0.5.
    float z = 0.0f;
    bool busy = false;
    int GetNumberOfStickman() const override { return count; }
    float GetForwardPosition() const override { return z; }
    void UpdateStickmanNumber(int addingNumber, bool) override { count += addingNumber; }
    void SetCharacterBusy() override { busy = true; }
    bool GetIsBusyStatus() const override { return busy; }
    void SetStickmanToRange() override {}
    void SetStickmanToNormal() override {}
    void SlowDownGroupWhenHitBox() override {}
    void ReleaseGroupAfterBreakBox() override {}
    engine::GameObject* GetCrowdRoot() override { return &Owner(); }
};

class PlaySession : public ::testing::Test {
protected:
    // The store and sink are put in place before systems and content are installed, so whatever
    // those touch already goes to the test's own copies.
    void SetUp() override {
        SaveManager::SetStore(&store);
        game::Analytics::SetSink(&analytics);
        // With no fade, the few frames that Play() runs are enough for the scene change to finish.
        game::Manager::SetSceneFadeDuration(0.0f);
        game::InstallGameSystems(rt);
        game::RegisterGameContent(rt);
        // The callback runs when a screen is built, not here, so opened lists the result screens
        // in the order they appeared. It captures the literal's pointer by value, as the loop
        // variable is gone by then.
        for (const char* screen : {"LoseScene", "WinClassicScene", "WinBossScene"})
            game::RegisterScreen<ResultScreen>(rt, screen,
                                               [screen, this](game::ScreenParts<ResultScreen>& s) {
                                                   s.controller->name = screen;
                                                   opened.push_back(screen);
                                               });
        auto& events = game::GameEventsManager::Instance();
        for (auto id : {game::GamePlayEvents::OnLevelStarted, game::GamePlayEvents::OnReachEndLevel,
                        game::GamePlayEvents::OnLevelWin, game::GamePlayEvents::OnLevelLose})
            events.RegisterGamePlayEvent(id, listener(id));
    }
    // The callbacks hold this fixture's address, so they have to leave the events manager before
    // the fixture is destroyed.
    void TearDown() override {
        auto& events = game::GameEventsManager::Instance();
        for (auto id : {game::GamePlayEvents::OnLevelStarted, game::GamePlayEvents::OnReachEndLevel,
                        game::GamePlayEvents::OnLevelWin, game::GamePlayEvents::OnLevelLose})
            events.UnRegisterGamePlayEvent(id, listener(id));
    }
    // The same callback objects register and unregister: a lambda equals only its own copies.
    const game::GameEventsManager::GamePlayCallback& listener(game::GamePlayEvents id) {
        // The enum value is the array index, so the four events used here must have the values 0
        // to 3.
        return _listeners[static_cast<int>(id)];
    }

    /// Loads a fresh gameplay scene for the saved level, with a stand-in crowd.
    PlaySceneController* Play(int savedLevel) {
        // Set before the load, since the session takes its level from the saved progress when the
        // scene comes up.
        SaveManager::PlayerProgressData().UnlockedLevel = savedLevel;
        game::Manager::Load(PlaySceneController::GAMEPLAY_SCENE);
        rt.RunFrames(3);
        PlaySceneController* session = PlaySceneController::Instance();
        // The session reads the crowd through its interface; a stand-in makes the count known.
        if (session != nullptr) {
            // The fake is created after the load so that it belongs to the new scene's world. The
            // crowd pointer refers to the latest Play(); one kept from an earlier call must not be
            // used.
            crowd = rt.GetWorld().CreateGameObject("Crowd")->AddComponent<FakeCrowd>();
            session->_characterController = crowd;
        }
        // Null when the scene produced no session; crowd then keeps its previous value.
        return session;
    }
    int Events(game::GamePlayEvents id) const { return raised[static_cast<int>(id)]; }

    // Store and sink are declared before the runtime. Members are destroyed in reverse order, so
    // both outlive it and stay valid for anything the runtime does while shutting down.
    engine::MemorySettingsStore store;
    game::RecordingAnalyticsSink analytics;
    engine::Runtime rt;
    std::vector<std::string> opened;
    int raised[4] = {0, 0, 0, 0};
    // Optional hook that runs inside the listener, while the event is still being raised, so a
    // test can look at the state at that very moment.
    std::function<void(game::GamePlayEvents)> onRaise;
    FakeCrowd* crowd = nullptr;

private:
    // Entry i passes i to Note, which must match the enum value that listener() indexes with.
    game::GameEventsManager::GamePlayCallback _listeners[4] = {
        [this](const std::any&) { Note(0); }, [this](const std::any&) { Note(1); },
        [this](const std::any&) { Note(2); }, [this](const std::any&) { Note(3); }};
    void Note(int id) {
        // Counted before the hook runs, so the hook already sees the event it is called for.
        ++raised[id];
        if (onRaise)
            onRaise(static_cast<game::GamePlayEvents>(id));
    }
};

// Returns the first parameter with that name, or null. The pointer leads into the event itself and
// lives no longer than it does.
const game::AnalyticsParameter* Param(const game::RecordingAnalyticsSink::Event& e, const std::string& name) {
    for (auto& p : e.parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Searches from the newest event back, because the sink keeps recording across several Play()
// calls and the latest one is wanted. Null if no event has that name.
const game::RecordingAnalyticsSink::Event* Last(const game::RecordingAnalyticsSink& sink,
                                                const std::string& name) {
    for (auto it = sink.events.rbegin(); it != sink.events.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

} // namespace

// Forty levels exist to build, so 41 wraps to 1 and 80 to 40. What the player and the analytics
// see keeps the saved number.
TEST_F(PlaySession, LevelsPastTheLastOneReplayTheLoopButReportTheirOwnNumber) {
    const int cases[][2] = {{1, 1}, {41, 1}, {80, 40}};
    for (auto& c : cases) {
        PlaySceneController* session = Play(c[0]);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->BuiltLevel(), c[1]) << "saved level " << c[0];
        EXPECT_EQ(session->GetSessionData().StageID, c[0]);
        EXPECT_EQ(session->GetRewardData().CurrentLevel, c[0]);
        const auto* shown = Last(analytics, "Main_Show");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(std::get<int64_t>(Param(*shown, "stage_id")->value), c[0]);
    }
}

TEST_F(PlaySession, TheFirstTouchStartsTheLevelOnce) {
    PlaySceneController* session = Play(2);
    auto* touch = rt.GetSystem<engine::TouchInput>();
    // Idle frames first: time passing alone must not start the level.
    rt.RunFrames(5);
    EXPECT_FALSE(session->IsLevelStarted());
    touch->ScriptPointerDown(1, {270, 300});
    rt.RunFrames(2);
    touch->ScriptPointerUp(1);
    // A second finger after the first has lifted is a fresh press, and it must not raise the start
    // event again.
    touch->ScriptPointerDown(2, {100, 300});
    rt.RunFrames(2);
    EXPECT_TRUE(session->IsLevelStarted());
    EXPECT_EQ(Events(game::GamePlayEvents::OnLevelStarted), 1);
    EXPECT_EQ(analytics.Count("Gameplay_start"), 1);
    crowd->z = session->GetLevelMakerController()->GetLevelLength() * 0.5f;
    rt.RunFrames(60);
    EXPECT_NEAR(session->GetSessionData().DistanceTraveledPercent, 0.5f, 1e-4f);
    // Frames run since the first touch are 2 + 2 + 60 = 64, at 60 per second. The tolerance of
    // 0.05 s is three frames.
    EXPECT_NEAR(session->GetSessionData().TimePlayedInSec, 64.0f / 60.0f, 0.05f);
}

TEST_F(PlaySession, AFingerHeldSinceBeforeTheSceneListensStartsTheLevel) {
    auto* touch = rt.GetSystem<engine::TouchInput>();
    touch->ScriptPointerDown(1, {270, 300}); // pressed while the previous screen was up
    rt.RunFrames(2);
    PlaySceneController* session = Play(2);
    rt.RunFrames(2);
    EXPECT_TRUE(session->IsLevelStarted()) << "no new press is needed";
    EXPECT_EQ(Events(game::GamePlayEvents::OnLevelStarted), 1);
    touch->ScriptPointerUp(1);
}

TEST_F(PlaySession, AWinEndsTheLevelOnceWithItsEventRaisedFirst) {
    PlaySceneController* session = Play(5);
    // Starts false, so the check also fails if the win event never arrives.
    bool progressUntouchedWhenRaised = false;
    onRaise = [&](game::GamePlayEvents id) {
        if (id == game::GamePlayEvents::OnLevelWin)
            progressUntouchedWhenRaised = SaveManager::PlayerProgressData().UnlockedLevel == 5 &&
                                          analytics.Count("Gameplay_win") == 0 && opened.empty();
    };
    session->PlayerReachEndLevel();
    EXPECT_EQ(session->GetRewardData().BaseUnitCount, 12.0f);
    session->GetRewardData().IsWin = true;
    session->WinLevel(session->GetRewardData());
    // The repeated win and the loss after it must change nothing: the counts below stay at one win
    // and no loss, and the level moves from 5 to 6, not 7.
    session->WinLevel(session->GetRewardData());
    session->LoseLevel();
    rt.RunFrames(3);
    EXPECT_TRUE(progressUntouchedWhenRaised);
    EXPECT_EQ(Events(game::GamePlayEvents::OnLevelWin), 1);
    EXPECT_EQ(Events(game::GamePlayEvents::OnLevelLose), 0);
    EXPECT_EQ(analytics.Count("Gameplay_win"), 1);
    EXPECT_EQ(analytics.Count("Gameplay_Win_Stage_5"), 1);
    EXPECT_EQ(SaveManager::PlayerProgressData().UnlockedLevel, 6);
    EXPECT_EQ(SaveManager::PlayerProgressData().TimePlayedPerLevel, 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"WinClassicScene"}));
    auto* screen = rt.GetWorld().FindObjectOfType<ResultScreen>();
    ASSERT_NE(screen, nullptr);
    // The screen gets a pointer to the session's own reward data, not a copy. The cast must name
    // that exact pointer type, or std::any_cast throws.
    EXPECT_EQ(std::any_cast<game::RewardData*>(screen->received), &session->GetRewardData());
}

// Level 6 is a boss level and 7 a classic one, so the pair covers both end types.
TEST_F(PlaySession, ALossOnABossLevelMarksTheEndTypeAndCountsTheAttempt) {
    for (int level : {6, 7}) {
        // The fixture is shared by both passes, so the list and the attempt counter are put back
        // to a known start.
        opened.clear();
        SaveManager::PlayerProgressData().TimePlayedPerLevel = 1;
        PlaySceneController* session = Play(level);
        session->LoseLevel();
        // The second loss is ignored: the attempt counter goes from 1 to 2 and one screen opens.
        session->LoseLevel();
        rt.RunFrames(3);
        EXPECT_EQ(session->GetRewardData().GameEndLevelType,
                  level == 6 ? game::EndLevelType::boss : game::EndLevelType::classic);
        EXPECT_EQ(SaveManager::PlayerProgressData().TimePlayedPerLevel, 2);
        EXPECT_EQ(opened, (std::vector<std::string>{"LoseScene"}));
        const auto* lose = Last(analytics, "Gameplay_Lose_Stage_" + std::to_string(level));
        ASSERT_NE(lose, nullptr);
        ASSERT_EQ(lose->parameters.size(), 3u);
        EXPECT_EQ(lose->parameters[0].name, "play_time_sec");
        // The lookups by index pin the order of the parameters as well as their values.
        EXPECT_EQ(std::get<int64_t>(lose->parameters[1].value), 0);
        EXPECT_EQ(std::get<std::string>(lose->parameters[2].value), "none");
    }
}

TEST_F(PlaySession, RetriesLowerTheFirstWinRateAndRaiseRevive) {
    // Every Play() makes a new session, so each loss counts, while the attempt counter lives in
    // the save and survives the reload.
    for (int attempt = 0; attempt < 2; ++attempt)
        Play(9)->LoseLevel();
    PlaySceneController* session = Play(9);
    session->WinLevel(session->GetRewardData());
    const auto* win = Last(analytics, "Gameplay_Win_Stage_9");
    ASSERT_NE(win, nullptr);
    // Two losses and this win make three attempts: the rate is 1/3 and revive is the two attempts
    // before the win. Winning then puts the counter back to 1 for the next level.
    EXPECT_NEAR(std::get<double>(Param(*win, "first_win_rate")->value), 1.0 / 3.0, 1e-6);
    EXPECT_EQ(std::get<int64_t>(Param(*win, "revive")->value), 2);
    EXPECT_EQ(SaveManager::PlayerProgressData().TimePlayedPerLevel, 1);
}

TEST_F(PlaySession, TheInstanceReadsAbsentOnceItsSceneIsGone) {
    ASSERT_NE(Play(1), nullptr);
    // A scene that builds nothing, so loading it replaces the gameplay scene without bringing in
    // another session.
    rt.Scenes().RegisterScene("Empty", [](engine::Runtime&, engine::Scene&) {});
    rt.Scenes().LoadScene("Empty");
    rt.RunFrames(2);
    EXPECT_EQ(PlaySceneController::Instance(), nullptr);
}
