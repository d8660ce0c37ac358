// The whole game, headless: the gameplay scene of level 0 with its real crowd, started by a
// touch, steered by a scripted finger, running the road up to the ending's trigger.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"

// Runs a full crowd over the straight road while steering hard from side to side, and checks that
// it arrives, stays on the road and loses almost nobody.
TEST(GameScenario, ACrowdOf200RunsLevelZeroUnderScriptedSteeringAndReachesTheEnding) {
    // Declared outside the inner block so that it outlives the runtime, which may still write
    // saves while it is being destroyed.
    engine::MemorySettingsStore store;
    {
        engine::Runtime rt{game::GameRuntimeOptions()};
        game::SaveManager::SetStore(&store);
        game::InstallGameSystems(rt);
        game::RegisterGameContent(rt);
        game::Manager::SetSceneFadeDuration(0.0f);
        // Set before the scene loads, because the session builds the level saved here, and after
        // SetStore, so that the value goes to the memory store.
        game::SaveManager::PlayerProgressData().UnlockedLevel = 0; // the straight test road
        ASSERT_TRUE(game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE));
        rt.RunFrames(5);
        game::PlaySceneController* session = game::PlaySceneController::Instance();
        ASSERT_NE(session, nullptr);
        auto* crowd = dynamic_cast<game::CharacterController*>(session->_characterController.Get());
        ASSERT_NE(crowd, nullptr) << "the gameplay scene brings the real crowd";
        // Adds 199 to the single body the crowd starts with, making 200.
        crowd->UpdateStickmanNumber(199, true);
        rt.RunFrames(30); // 41 bodies a physics step
        ASSERT_EQ(crowd->GetNumberOfStickman(), 200);

        auto* touch = rt.GetSystem<engine::TouchInput>();
        glm::vec2 finger{270, 300};
        touch->ScriptPointerDown(1, finger);
        int frames = 0;
        float widest = 0.0f;
        // The limit of 3600 frames, a minute at this frame length, turns a crowd that never
        // arrives into a failed check instead of a hang.
        while (!session->GetIfReachedEndLevel() && frames < 60 * 60) {
            // Sweep the finger left and right across the screen, a full swing every 2 s.
            finger.x = 270.0f + 250.0f * std::sin(frames * 3.14159265f / 60.0f);
            // The finger moves between x = 20 and x = 520, so it stays on the 540-pixel-wide
            // screen.
            touch->ScriptPointerMove(1, finger);
            rt.Frame(1.0f / 60.0f);
            ++frames;
            // Looking up every body is costly with 200 of them, so the width is sampled on every
            // tenth frame.
            if (frames % 10 == 0)
                for (auto* body : rt.GetWorld().FindObjectsOfType<game::SingleStickmanController>())
                    widest = std::max(widest, std::abs(body->GetTransform().Position().x));
        }
        touch->ScriptPointerUp(1);
        RecordProperty("frames_to_ending", frames);
        EXPECT_GT(frames, 60 * 5) << "a 180-unit road takes the crowd several seconds";
        EXPECT_TRUE(session->IsLevelStarted());
        EXPECT_TRUE(session->GetIfReachedEndLevel()) << "the crowd reaches the ending's trigger";
        // The road is centred on x = 0, so its 12 units leave 6 on either side.
        EXPECT_LT(widest, 6.0f) << "every body stays on the 12-unit road";
        EXPECT_EQ(session->GetRewardData().BaseUnitCount, static_cast<float>(crowd->GetNumberOfStickman()));
        EXPECT_GT(crowd->GetNumberOfStickman(), 190) << "a straight road costs (almost) nobody";
    }
}
