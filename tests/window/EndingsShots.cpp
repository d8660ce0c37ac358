// Enemies and endings drawn by the OpenGL renderer in a 540x960 window under Xvfb, in real
// levels: a melee fight, the pyramid on the stairs, the chest opened at their top, the boss
// fight and the march through the boards. Each
// shot is saved under build/artifacts/ for people to look at and checked for the colours of
// what must be in view, so a part that draws nothing fails.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "GameWindowShots.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/EndLevelStair.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/RewardChestController.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/LevelMaker.h"
#include "game/level/PlaySceneController.h"
#include "game/track/MultiplierGate.h"

namespace {

using shots::FRAME;
using shots::Share;

bool EnemyRed(const engine::Color& c) { return c.r > 0.55f && c.g < 0.3f && c.b < 0.3f; }
// The boss wears his theme's colours: pixels near his skin, lit or in shade.
std::function<bool(const engine::Color&)> BossSkin(game::EndLevelBoss& ending) {
    engine::Color main = engine::Color::White(), shade = engine::Color::White();
    if (engine::GameObject* boss = ending._boss.Get())
        for (auto* part : boss->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (part->Owner().Name() == "BossTorso" && part->GetMaterial()) {
                main = part->GetMaterial()->GetColor(engine::ColorProperty::Main);
                shade = part->GetMaterial()->GetColor(engine::ColorProperty::Shadow);
            }
    return [main, shade](const engine::Color& c) {
        for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
            const engine::Color k = engine::Color::Lerp(shade, main, t);
            if (std::fabs(c.r - k.r) < 0.08f && std::fabs(c.g - k.g) < 0.08f && std::fabs(c.b - k.b) < 0.08f)
                return true;
        }
        return false;
    };
}
bool Golden(const engine::Color& c) { return c.r > 0.75f && c.g > 0.55f && c.b < 0.35f; }
bool Blank(const engine::Color& c) { return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f; }

class EndingsShots : public shots::GameWindowShots {
protected:
    /// Opens `level` with a crowd of `count` and sets it running straight ahead.
    game::PlaySceneController* Start(int level, int count, bool clearRoad) {
        game::SaveManager::PlayerProgressData().UnlockedLevel = level;
        EXPECT_TRUE(game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE));
        for (int i = 0; i < 120 && game::PlaySceneController::Instance() == nullptr; ++i)
            rt->Frame(FRAME);
        game::PlaySceneController* session = game::PlaySceneController::Instance();
        if (session == nullptr)
            return nullptr;
        rt->RunSeconds(0.3, FRAME);
        if (clearRoad) {
            engine::Transform& ending = session->GetLevelMakerController()->GetEndLevel()->GetTransform();
            for (auto* group : rt->GetWorld().FindObjectsOfType<game::EnemyController>())
                group->Owner().SetActive(false);
            for (auto* gate : rt->GetWorld().FindObjectsOfType<game::MultiplierGate>())
                if (!gate->GetTransform().IsChildOf(ending))
                    gate->Owner().SetActive(false);
        }
        game::IPlayerCrowd* crowd = session->GetCharacterController();
        crowd->UpdateStickmanNumber(count - crowd->GetNumberOfStickman(), true);
        rt->RunSeconds(0.3, FRAME);
        rt->GetSystem<engine::TouchInput>()->ScriptPointerDown(1, {270, 300});
        return session;
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done())
                return true;
            rt->Frame(FRAME);
        }
        return done();
    }
};

} // namespace

TEST_F(EndingsShots, AMeleeFightWithAnEnemyGroup) {
    game::PlaySceneController* session = Start(11, 60, false);
    ASSERT_NE(session, nullptr);
    game::EnemyController* group = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (auto* enemy : rt->GetWorld().FindObjectsOfType<game::EnemyController>())
            if (enemy->IsFighting() && !enemy->IsShooting())
                group = enemy;
        return group != nullptr;
    }, 30.0)) << "the crowd meets level 11's first group";
    rt->RunSeconds(0.35, FRAME); // the two groups close in
    const engine::Image shot = SaveShot("enemy_fight");
    EXPECT_LT(Share(shot, Blank), 50.0);
    EXPECT_GT(Share(shot, EnemyRed), 0.3) << "the red enemies and their aura";
}

TEST_F(EndingsShots, TheChestOpenedAtTheTopOfTheStairs) {
    game::PlaySceneController* session = Start(0, 140, true);
    ASSERT_NE(session, nullptr);
    auto* ending = dynamic_cast<game::EndLevelStair*>(session->GetLevelMakerController()->GetEndLevel());
    ASSERT_NE(ending, nullptr);
    ASSERT_TRUE(RunUntil([&] { return ending->_chest->IsOpen(); }, 40.0)) << "140 stickmen outnumber the stairs";
    rt->RunSeconds(0.4, FRAME);
    const engine::Image shot = SaveShot("stair_chest");
    EXPECT_LT(Share(shot, Blank), 50.0);
    EXPECT_GT(Share(shot, Golden), 1.0) << "the golden chest road and the chest's bands";
}

TEST_F(EndingsShots, TheBossFight) {
    game::PlaySceneController* session = Start(12, 40, true);
    ASSERT_NE(session, nullptr);
    auto* ending = dynamic_cast<game::EndLevelBoss*>(session->GetLevelMakerController()->GetEndLevel());
    ASSERT_NE(ending, nullptr);
    ASSERT_TRUE(ending->IsBossFight());
    ASSERT_TRUE(RunUntil([&] { return ending->IsEndLevelStarted(); }, 40.0));
    game::IBossAnimator* animator = ending->_bossController->_animator.Get();
    ASSERT_NE(animator, nullptr);
    // The march reaches the boss's sword: he winds up his first swing.
    ASSERT_TRUE(RunUntil([&] { return animator->CurrentState() == game::BossState::Attack; }, 10.0));
    rt->RunSeconds(0.3, FRAME);
    const engine::Image shot = SaveShot("boss_fight");
    EXPECT_LT(Share(shot, Blank), 50.0);
    EXPECT_GT(Share(shot, BossSkin(*ending)), 1.0) << "the giant in his theme's colours";
    EXPECT_GT(Share(shot, EnemyRed), 0.2) << "his red bar";
}

// The giant's chop caught as it lands among the crowd, and the giant lying on his back once no
// stickman is left.
TEST_F(EndingsShots, TheBossChopsIntoTheCrowdAndThenLiesBeaten) {
    game::PlaySceneController* session = Start(12, 150, true);
    ASSERT_NE(session, nullptr);
    auto* ending = dynamic_cast<game::EndLevelBoss*>(session->GetLevelMakerController()->GetEndLevel());
    ASSERT_NE(ending, nullptr);
    ASSERT_TRUE(ending->IsBossFight());
    game::IBossAnimator* animator = ending->_bossController->_animator.Get();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(RunUntil([&] { return ending->IsEndLevelStarted(); }, 40.0));
    // The blade lands 55 % into the swing; a frame after that the dust flies.
    ASSERT_TRUE(RunUntil([&] {
        return animator->CurrentState() == game::BossState::Attack && animator->StateSeconds() > 0.7f;
    }, 15.0)) << "he swings once the crowd is in his reach";
    ASSERT_TRUE(RunUntil([&] {
        const float into = std::fmod(animator->StateSeconds(), 1.2f);
        return animator->CurrentState() == game::BossState::Attack && into > 0.68f && into < 0.72f;
    }, 5.0));
    const engine::Image chop = SaveShot("boss_attack");
    EXPECT_LT(Share(chop, Blank), 50.0);
    EXPECT_GT(Share(chop, BossSkin(*ending)), 1.0) << "the giant";
    EXPECT_GT(Share(chop, [](const engine::Color& c) { return c.r > 0.75f && c.g > 0.78f && c.b > 0.85f && c.b - c.r < 0.2f; }), 0.3)
        << "his steel blade";

    ASSERT_TRUE(RunUntil([&] { return animator->CurrentState() == game::BossState::Die; }, 40.0))
        << "no stickman is left";
    rt->RunSeconds(2.0, FRAME); // the fall is over; the win waits 3 s from the last stickman
    const engine::Image fallen = SaveShot("boss_die");
    EXPECT_LT(Share(fallen, Blank), 50.0);
    EXPECT_GT(Share(fallen, BossSkin(*ending)), 0.5) << "the giant on the road";
}

TEST_F(EndingsShots, ThePyramidClimbingTheStairs) {
    game::PlaySceneController* session = Start(0, 60, true);
    ASSERT_NE(session, nullptr);
    auto* ending = dynamic_cast<game::EndLevelStair*>(session->GetLevelMakerController()->GetEndLevel());
    ASSERT_NE(ending, nullptr);
    ASSERT_TRUE(RunUntil([&] { return ending->IsEndLevelStarted(); }, 40.0));
    rt->RunSeconds(2.6, FRAME); // the climbing shot has taken over
    const engine::Image shot = SaveShot("stair_pyramid");
    EXPECT_LT(Share(shot, Blank), 50.0);
    EXPECT_GT(Share(shot, [](const engine::Color& c) { return c.r > 0.8f && c.g < 0.45f && c.b > 0.3f && c.b < 0.6f; }), 0.5)
        << "the pink stairs";
}

TEST_F(EndingsShots, TheMarchThroughTheBreakBoards) {
    game::PlaySceneController* session = Start(11, 40, true);
    ASSERT_NE(session, nullptr);
    auto* ending = dynamic_cast<game::EndLevelBoss*>(session->GetLevelMakerController()->GetEndLevel());
    ASSERT_NE(ending, nullptr);
    ASSERT_FALSE(ending->IsBossFight());
    ASSERT_TRUE(RunUntil([&] { return ending->IsEndLevelStarted(); }, 40.0));
    rt->RunSeconds(1.5, FRAME);
    const engine::Image shot = SaveShot("boss_boards");
    EXPECT_LT(Share(shot, Blank), 50.0);
    // The boards run through the hues: a saturated colour of some hue is in view.
    EXPECT_GT(Share(shot, [](const engine::Color& c) {
                  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
                  return hi > 0.7f && hi - lo > 0.6f;
              }), 2.0)
        << "the coloured boards";
}
