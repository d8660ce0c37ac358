/*
 * Plays a level from its start to its loss in the real gameplay scene, with the crowd built from
 * its template. The saved upgrade sets the starting count, a touch starts the level and the run,
 * and wiping out the crowd ends the level and opens the lose screen. The fixture sets up the
 * store, analytics, systems, content and screens first, because the scene draws on them once it
 * loads.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/CrowdTemplates.h"
#include "game/content/GameContent.h"
#include "game/core/GameEventsManager.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/scenes/ScreenBuilder.h"
#include "game/services/Analytics.h"

using game::PlaySceneController;
using game::SaveManager;

namespace {

// Bare screen registered under the lose scene's name; its builder callback counts how often it is
// opened.
class LoseScreen : public game::Controller {
public:
    std::string SceneName() const override { return "LoseScene"; }
};

// The real gameplay scene with the crowd's template: the crowd finds the scene's player data,
// input and lose call through the play scene controller.
class CrowdInPlayScene : public ::testing::Test {
protected:
    void SetUp() override {
        SaveManager::SetStore(&store);
        game::Analytics::SetSink(&analytics);
        // With no fade, a scene change is finished within the few frames the test waits.
        game::Manager::SetSceneFadeDuration(0.0f);
        game::InstallGameSystems(rt);
        game::RegisterGameContent(rt);
        game::RegisterCrowdTemplates(rt.GetResources());
        game::RegisterScreen<LoseScreen>(rt, "LoseScene",
                                         [this](game::ScreenParts<LoseScreen>&) { ++loseScreens; });
    }

    // The store and the analytics sink are declared before the runtime, so they outlive it when
    // the fixture is torn down.
    engine::MemorySettingsStore store;
    game::RecordingAnalyticsSink analytics;
    engine::Runtime rt{game::GameRuntimeOptions()};
    int loseScreens = 0;
};

} // namespace

TEST_F(CrowdInPlayScene, TheCrowdStartsFromTheSavedUpgradeAndLosesTheLevelWhenWipedOut) {
    // Has to be stored before the scene loads: unit level 4 gives the five stickmen expected
    // below.
    store.SetString("PlayerUpgrades", R"({"UnitUpgradeLevel":4,"IncomeUpgradeLevel":0,"CurrentColor":0})");
    game::Manager::Load(PlaySceneController::GAMEPLAY_SCENE);
    rt.RunFrames(3);
    PlaySceneController* scene = PlaySceneController::Instance();
    ASSERT_NE(scene, nullptr);
    auto* crowd = dynamic_cast<game::CharacterController*>(scene->_characterController.Get());
    ASSERT_NE(crowd, nullptr) << "the scene builds the crowd from its template";
    EXPECT_EQ(crowd->GetNumberOfStickman(), 5);
    // The count is right at once, while the bodies are given half a second to appear.
    rt.RunSeconds(0.5);
    auto* visual = crowd->Owner().GetComponentInChildren<game::StickmanGroupVisual>();
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->StickmanCount(), 5u);

    auto* touch = rt.GetSystem<engine::TouchInput>();
    ASSERT_NE(touch, nullptr);
    touch->ScriptPointerDown(1, {270.0f, 300.0f});
    rt.RunFrames(2);
    EXPECT_TRUE(scene->IsLevelStarted());
    EXPECT_EQ(crowd->GetBrainState(), game::BrainState::Run) << "the level's start sets the crowd running";

    const float z0 = crowd->GetForwardPosition();
    rt.RunSeconds(1.0);
    // The crowd covers about 12 units in a second; the tolerance allows for frame steps and the
    // shape of the road.
    EXPECT_NEAR(crowd->GetForwardPosition() - z0, 12.0f, 0.5f) << "the crowd runs the level's road";
    EXPECT_GT(scene->GetSessionData().DistanceTraveledPercent, 0.0f);

    scene->GetPlayerData()->UpgradeUnit();
    EXPECT_EQ(crowd->GetNumberOfStickman(), 6);

    // Takes the count from 6 to exactly 0. The loss follows half a second later, so the level is
    // still open at 0.4 s and ended at 0.7 s.
    crowd->UpdateStickmanNumber(-6, true);
    rt.RunSeconds(0.4);
    EXPECT_FALSE(scene->IsLevelEnded());
    rt.RunSeconds(0.3);
    EXPECT_TRUE(scene->IsLevelEnded());
    EXPECT_FALSE(scene->GetRewardData().IsWin);
    rt.RunFrames(3);
    EXPECT_EQ(loseScreens, 1);
}
