// Big crowds drawn by the OpenGL renderer in a 540x960 window under Xvfb, from the running camera
// of level 0, with the crowd's cap on shown bodies raised to the count: each shot is saved under
// build/artifacts/ (crowd_<count>.png) and the mean time of a running frame, render included, is
// printed for the record (Mesa's software renderer: the figures size the render's share against
// the rest of the frame, not a phone's GPU).
#include <chrono>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "GameWindowShots.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/level/PlaySceneController.h"

namespace {

using shots::FRAME;

bool Bluish(const engine::Color& c) { return c.b > 0.45f && c.b > c.r + 0.15f && c.b > c.g + 0.05f; }

class BigCrowdShots : public shots::GameWindowShots, public ::testing::WithParamInterface<int> {};

TEST_P(BigCrowdShots, TheCrowdRunsDrawnInFull) {
    const int count = GetParam();
    game::SaveManager::PlayerProgressData().UnlockedLevel = 0; // the straight test road
    ASSERT_TRUE(game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE));
    for (int i = 0; i < 120 && game::PlaySceneController::Instance() == nullptr; ++i)
        rt->Frame(FRAME);
    game::PlaySceneController* session = game::PlaySceneController::Instance();
    ASSERT_NE(session, nullptr);
    rt->RunSeconds(0.2, FRAME);
    auto* crowd = dynamic_cast<game::CharacterController*>(session->_characterController.Get());
    ASSERT_NE(crowd, nullptr);
    auto* visual = crowd->Owner().GetComponentInChildren<game::StickmanGroupVisual>(true);
    visual->_maxShownBodies = count;
    // Spawning takes count / 41 physics steps; bigger steps (two a frame at most) get there sooner.
    rt->GetTime().SetFixedDeltaTime(0.02f);
    crowd->UpdateStickmanNumber(count - crowd->GetNumberOfStickman(), true);
    for (int i = 0; i < 2000 && (visual->IsSpawning() || visual->StickmanCount() < static_cast<size_t>(count)); ++i)
        rt->Frame(0.04f);
    ASSERT_EQ(visual->StickmanCount(), static_cast<size_t>(count));
    rt->RunSeconds(0.5, 0.04f);
    auto* touch = rt->GetSystem<engine::TouchInput>();
    touch->ScriptPointerDown(1, {270, 300});
    rt->RunSeconds(1.0, FRAME);
    constexpr int FRAMES = 20;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i)
        rt->Frame(FRAME);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / FRAMES;
    std::printf("crowd of %d: %.2f ms a running frame, render included (%zu on the solver's plane)\n", count, ms,
                rt->GetSystem<engine::PhysicsWorld>()->CrowdPlaneBodyCount());
    RecordProperty("frame_ms", std::to_string(ms));
    const engine::Image shot = SaveShot("crowd_" + std::to_string(count));
    EXPECT_GT(shots::Share(shot, Bluish), 1.0) << "the blue crowd fills part of the view";
    touch->ScriptPointerUp(1);
}

INSTANTIATE_TEST_SUITE_P(Counts, BigCrowdShots, ::testing::Values(1000, 5000, 20000));

} // namespace
