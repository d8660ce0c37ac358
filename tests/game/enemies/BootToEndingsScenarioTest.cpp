// The real game through its own boot (the splash "Main", the services with a remote template of
// the test's own, "Loading", "GamePlayScene"), on saved games: the remote "obstacle_model_set"
// picks the obstacles' look on a level with obstacles, and a boss level is played through its
// approach and its fight to the win screen.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/TouchInput.h"
#include "engine/settings/OpenSettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/core/CallbackService.h"
#include "game/core/ServicesDispatch.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/LevelMaker.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/screens/WinClassicSceneController.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/ServicesTestKit.h"
#include "game/track/ObstacleController.h"
#include "game/track/ObstacleModelController.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Each boot gets a data folder of its own: a save is written there first, then the real game
// starts on it and runs to its gameplay scene. The runtime and the folder are members so that
// `TearDown` can dispose of them in the right order.
class BootToEndings : public ::testing::Test {
protected:
    /// Boots the game on a data folder whose save stands at `level`, with the remote template
    /// `remoteTemplate` (empty: the shipped one), up to its gameplay scene.
    game::PlaySceneController* Boot(const std::string& name, int level, const std::string& remoteTemplate) {
        dir = services_test::FreshFolder(name);
        // Zero delays let the services answer at once, so they don't eat into the frames allowed
        // for the boot.
        services_test::WriteFile(dir / "service_profile.json",
                                 R"({"profile":"normal","readiness_delay_seconds":0,"fetch_latency_seconds":0})");
        {
            // The block ends before the game's runtime is created, so the store that wrote the
            // save is closed by the time the game opens the same folder.
            auto store = engine::OpenSettingsStore(dir.string());
            engine::Runtime writer; // the records belong to a runtime; this one only writes them
            game::SaveManager::SetStore(store.get());
            game::SaveManager::PlayerProgressData().UnlockedLevel = level;
            game::SaveManager::SavePlayerProgress();
            store->Save();
            // `SaveManager` holds a plain pointer to the store, which is destroyed at the end of
            // this block, so it has to be cleared first.
            game::SaveManager::SetStore(nullptr);
        }
        rt = std::make_unique<engine::Runtime>(game::GameRuntimeOptions());
        game::InstallGameSystems(*rt);
        game::GameBootOptions boot;
        boot.dataDir = dir.string();
        if (!remoteTemplate.empty())
            boot.remoteConfigSource = services_test::WriteFile(dir / "remote.json", remoteTemplate);
        // An `EXPECT` because the `ASSERT` macros return without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(game::RegisterGame(*rt, boot));
        // Without fades, scene changes do not spend frames on them.
        game::Manager::SetSceneFadeDuration(0.0f);
        // The result is not checked here. If the boot does not arrive in time, the callers find
        // out from the returned session and its level.
        RunUntil([&] {
            return game::PlaySceneController::Instance() != nullptr &&
                   game::Manager::MainSceneName() == game::PlaySceneController::GAMEPLAY_SCENE && !rt->Scenes().Busy();
        });
        rt->RunFrames(5, FRAME);
        return game::PlaySceneController::Instance();
    }
    // Returns as soon as `done` holds, testing it before each frame; the default 1200 frames are
    // 20 seconds at 60 per second.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            rt->Frame(FRAME);
        }
        // One more test, so that a state reached by the last frame still counts.
        return done();
    }
    // The runtime goes first, as it may still be using files in the folder. Running this twice is
    // harmless: a reset pointer stays null, and removing a folder that is already gone is no
    // error.
    void TearDown() override {
        rt.reset();
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::Runtime> rt;
};

TEST_F(BootToEndings, TheRemoteObstacleModelSetPicksTheObstaclesLookInTheRealGame) {
    struct Case {
        const char* remote; // the template's value; null: the shipped template
        int shown;
    };
    // The last case passes no template at all, so the 1 it expects comes from the shipped one,
    // while the second case sets the same value remotely.
    for (const Case& c : {Case{"2", 2}, Case{"1", 1}, Case{nullptr, 1}}) {
        const std::string remote =
            c.remote != nullptr ? services_test::Template({{"obstacle_model_set", c.remote}}) : std::string();
        game::PlaySceneController* session = Boot("model_set", 4, remote);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->BuiltLevel(), 4) << "level 4 has obstacles";
        EXPECT_EQ(game::RemoteConfigController::GetObstacleModelSet(), c.shown);
        const auto sets = rt->GetWorld().FindObjectsOfType<game::ObstacleModelController>();
        ASSERT_GE(sets.size(), 2u);
        int shownModels = 0;
        for (game::ObstacleModelController* holder : sets) {
            ASSERT_GE(holder->_obstacleSets.size(), 2u) << "every obstacle offers two looks";
            // Each look must be active exactly when its index is the chosen one, so this catches a
            // wrong look left on as well as the right one left off.
            for (const game::ObstacleSet& set : holder->_obstacleSets) {
                EXPECT_EQ(set.SetModel->ActiveSelf(), set.SetIndex == c.shown)
                    << holder->Owner().GetTransform().Parent()->Owner().Name() << " set " << set.SetIndex;
                shownModels += set.SetModel->ActiveSelf() ? 1 : 0;
            }
        }
        // The test above would also pass if no set carried the chosen index; this total requires
        // at least as many visible models as there are obstacles.
        EXPECT_GE(shownModels, static_cast<int>(sets.size()));
        // Called by hand so that the next case boots on a clean folder with no other runtime
        // alive. The framework calls it once more after the test.
        TearDown();
    }
}

TEST_F(BootToEndings, ABossLevelIsPlayedThroughItsApproachAndFightToTheWinScreen) {
    game::PlaySceneController* session = Boot("boss_level", 12, {});
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->BuiltLevel(), 12);
    // The cast gives null for any other kind of ending, so the assertion below proves that the
    // level was built with a boss.
    auto* ending = dynamic_cast<game::EndLevelBoss*>(session->GetLevelMakerController()->GetEndLevel());
    ASSERT_NE(ending, nullptr);
    ASSERT_TRUE(ending->IsBossFight()) << "12 is a third level";
    int finishes = 0;
    auto listener = game::ServicesDispatch::Add<game::CallbackService>("Finish", [&](game::CallbackService&) { ++finishes; });

    // A crowd big enough for the level's tower and group, steered by a finger held still.
    game::IPlayerCrowd* crowd = session->GetCharacterController();
    ASSERT_NE(crowd, nullptr);
    auto* touch = rt->GetSystem<engine::TouchInput>();
    // The touch also starts the level, as the assertion three frames later confirms, and it is
    // held until the run is over.
    touch->ScriptPointerDown(1, {270, 500});
    rt->RunFrames(3, FRAME);
    ASSERT_TRUE(session->IsLevelStarted());
    crowd->UpdateStickmanNumber(79, true);
    bool boardedBossPad = false, tookBonus = false;
    int beforeBonus = 0;
    // The step id names only the current step, so what was seen is latched in flags while the
    // frames pass. The run ends at the boss or at the level's end, whichever comes first, and has
    // 3600 frames, one minute at 60 per second.
    ASSERT_TRUE(RunUntil([&] {
        const std::string& step = session->GetSessionData().StepId;
        // The count is refreshed until the crowd is 3 units short of the gate: with the gate at z
        // = 100, the last value is taken just before 97. Stickmen lost earlier are thereby left
        // out of the comparison with the bonus of 10.
        if (!tookBonus && crowd->GetForwardPosition() < ending->_bonus->GetTransform().Position().z - 3.0f)
            beforeBonus = crowd->GetNumberOfStickman();
        tookBonus = tookBonus || (step == "MultiplierGate" && crowd->GetForwardPosition() >
                                                                  ending->_bonus->GetTransform().Position().z - 3.0f);
        boardedBossPad = boardedBossPad || step == "JumpPadBoss";
        return session->GetIfReachedEndLevel() || session->IsLevelEnded();
    }, 60 * 60));
    touch->ScriptPointerUp(1);
    ASSERT_FALSE(session->IsLevelEnded()) << "the crowd reached the boss";
    EXPECT_TRUE(boardedBossPad) << "its stickmen hopped on the boss pad";
    EXPECT_TRUE(tookBonus) << "the crowd ran through the bonus gate";
    EXPECT_EQ(crowd->GetNumberOfStickman(), beforeBonus + 10) << "and its ten joined the fight";
    rt->RunFrames(3, FRAME);
    auto brains = rt->GetWorld().FindObjectsOfType<engine::CameraBrain>();
    ASSERT_FALSE(brains.empty());
    EXPECT_EQ(brains.front()->LiveCamera(), ending->_endGameCamera->GetComponent<engine::VirtualCamera>());

    // The boss's states in their order: he waited idle, charges, swings, falls before the win.
    game::IBossAnimator* animator = ending->_bossController->_animator.Get();
    ASSERT_NE(animator, nullptr);
    // Starts with the state in force now, and the loop adds a state only when it differs from the
    // last one: Run, Run, Idle is kept as Run, Idle.
    std::vector<game::BossState> states{animator->CurrentState()};
    ASSERT_TRUE(RunUntil([&] {
        // The boss and his animator are looked up afresh in each frame, because either may be gone
        // before the win screen opens; the pointer taken above is not used again.
        if (game::IBossAnimator* a = ending->_bossController.Get() != nullptr ? ending->_bossController->_animator.Get()
                                                                               : nullptr;
            a != nullptr && a->CurrentState() != states.back())
            states.push_back(a->CurrentState());
        auto wins = rt->GetWorld().FindObjectsOfType<game::WinClassicSceneController>();
        return !wins.empty() && game::Manager::TopController() == wins.front();
    }, 60 * 60))
        << "the boss beaten, the classic win screen opens";
    // Four entries keep the last state apart from the first three, which are checked by position.
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[0], game::BossState::Run) << "the crowd has reached him: he charges";
    EXPECT_EQ(states[1], game::BossState::Idle) << "and stands guard";
    EXPECT_EQ(states[2], game::BossState::Attack);
    EXPECT_EQ(states.back(), game::BossState::Die) << "he fell before the win screen";
    EXPECT_FLOAT_EQ(session->GetRewardData().StairMultiplier, 10.0f);
    EXPECT_EQ(finishes, 0) << "the fight raises no Finish; the board march does";
    // Beating level 12 unlocks the next one, and the progress record already shows it when the win
    // screen is up.
    EXPECT_EQ(game::SaveManager::PlayerProgressData().UnlockedLevel, 13);
}

} // namespace
