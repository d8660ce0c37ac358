// The boss's animations in the real gameplay scene and the real boss ending template: he
// breathes at his post, charges when the crowd arrives, swings with the weapon lethal only while
// the blade comes down, flinches when stickmen reach him (never mid-swing), and topples onto his
// side the moment no stickman is left, before the win; on board levels he only stands.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "../screens/ResultScreenTestKit.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/BossAnimator.h"
#include "game/content/BossArt.h"
#include "game/crowd/CharacterController.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/EnemyBossWeapon.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/HPBarVisual.h"
#include "game/level/IStickmanBody.h"
#include "game/level/LevelMaker.h"
#include "game/track/MultiplierGate.h"

namespace {

class BossAnimation : public resulttest::ResultScreens {
protected:
    // Opens `level` with a crowd of `size` on a road cleared of enemies and of the level's own
    // gates (the ending's parts stay), and starts the run.
    void Run(int level, int size) {
        game::SaveManager::PlayerProgressData().UnlockedLevel = level;
        session = StartGameplay();
        ASSERT_NE(session, nullptr);
        ending = dynamic_cast<game::EndLevelBoss*>(session->GetLevelMakerController()->GetEndLevel());
        ASSERT_NE(ending, nullptr);
        for (auto* group : rt.GetWorld().FindObjectsOfType<game::EnemyController>())
            group->Owner().SetActive(false);
        for (auto* gate : rt.GetWorld().FindObjectsOfType<game::MultiplierGate>())
            if (!gate->GetTransform().IsChildOf(ending->GetTransform()))
                gate->Owner().SetActive(false);
        boss = ending->_bossController.Get();
        ASSERT_NE(boss, nullptr);
        animator = dynamic_cast<game::BossAnimator*>(boss->_animator.Get());
        ASSERT_NE(animator, nullptr);
        weapon = ending->_weapon.Get();
        ASSERT_NE(weapon, nullptr);
        auto* crowd = dynamic_cast<game::CharacterController*>(session->_characterController.Get());
        ASSERT_NE(crowd, nullptr);
        crowd->UpdateStickmanNumber(size - 1, true);
        rt.RunFrames(20, FRAME);
        auto* touch = rt.GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(7, {270, 300});
        rt.RunFrames(2, FRAME);
        touch->ScriptPointerUp(7);
    }
    int LivingBodies() const {
        engine::GameObject* group = ending->GetGroup();
        if (group == nullptr)
            return 0;
        int n = 0;
        for (engine::Transform* child : group->GetTransform().Children())
            if (auto* body = child->Owner().GetComponent<game::IStickmanBody>();
                body != nullptr && !body->GetDieStatus() && child->Owner().ActiveSelf())
                ++n;
        return n;
    }
    glm::vec3 World(const engine::Ref<engine::GameObject>& part) const { return part->GetTransform().Position(); }
    // The sword's far end, world units.
    glm::vec3 SwordTip() const {
        const engine::Transform& sword = animator->_rig.weapon->GetTransform();
        return sword.TransformPoint({0.0f, 1.43f, 0.0f});
    }
    float SwingFraction() const {
        return std::fmod(animator->StateSeconds(), game::BOSS_SWING_SECONDS) / game::BOSS_SWING_SECONDS;
    }

    game::PlaySceneController* session = nullptr;
    game::EndLevelBoss* ending = nullptr;
    game::BossController* boss = nullptr;
    game::BossAnimator* animator = nullptr;
    game::EnemyBossWeapon* weapon = nullptr;
};

TEST_F(BossAnimation, EachStateOfTheFightShowsItsAnimationAtItsMoment) {
    Run(12, 150);
    ASSERT_TRUE(ending->IsBossFight());

    // At his post, waiting: he breathes (the pose changes over a breath), and the weapon is safe.
    float lowArm = 1e9f, highArm = -1e9f;
    for (int frames = 0; !ending->IsEndLevelStarted(); ++frames) {
        ASSERT_LT(frames, 60 * 60) << "the crowd reaches the ending";
        EXPECT_EQ(animator->CurrentState(), game::BossState::Idle);
        EXPECT_FALSE(weapon->IsLethal());
        lowArm = std::min(lowArm, animator->Pose().rightArm.swing);
        highArm = std::max(highArm, animator->Pose().rightArm.swing);
        rt.Frame(FRAME);
    }
    EXPECT_GT(highArm - lowArm, 4.0f) << "idle is a breathing loop, not a still figure";

    // The crowd arrived: he charges from his post to his fight spot, legs striding.
    rt.Frame(FRAME);
    ASSERT_EQ(animator->CurrentState(), game::BossState::Run);
    const float startGap = glm::length(boss->_bossModel->GetTransform().LocalPosition());
    EXPECT_GT(startGap, 4.0f);
    int strideFlips = 0;
    float lastLeg = animator->Pose().leftLeg.swing;
    while (boss->IsRunning()) {
        EXPECT_EQ(animator->CurrentState(), game::BossState::Run);
        const float leg = animator->Pose().leftLeg.swing;
        strideFlips += (leg > 5.0f) != (lastLeg > 5.0f);
        lastLeg = leg;
        rt.Frame(FRAME);
    }
    EXPECT_GE(strideFlips, 3) << "his legs take turns";
    EXPECT_LT(glm::length(boss->_bossModel->GetTransform().LocalPosition()), 0.05f) << "he stands on his spot";

    // Guard until the crowd is in reach, then swing after swing while stickmen remain.
    struct Frame {
        game::BossState state;
        float fraction;
        bool lethal;
        int living;
    };
    std::vector<Frame> fight;
    bool sawWindUpOverHead = false, sawBladeOnRoad = false, attackBeganInReach = false, dustBeforeImpact = false,
         dustAtImpact = false;
    const float bossZ = ending->_boss->GetTransform().Position().z;
    while (animator->CurrentState() != game::BossState::Die) {
        ASSERT_LT(fight.size(), 60u * 60u) << "the fight ends";
        const game::BossState before = animator->CurrentState();
        rt.Frame(FRAME);
        if (before != game::BossState::Attack && animator->CurrentState() == game::BossState::Attack && fight.empty())
            attackBeganInReach = weapon->HasBodyInReach();
        if (animator->CurrentState() == game::BossState::Attack || !fight.empty())
            fight.push_back({animator->CurrentState(), SwingFraction(), weapon->IsLethal(), LivingBodies()});
        if (animator->CurrentState() == game::BossState::Attack) {
            const float f = SwingFraction();
            if (f > 0.3f && f < 0.34f)
                sawWindUpOverHead = World(animator->_rig.forearm[1]).y > World(animator->_rig.head).y;
            if (f > 0.45f && f < 0.54f && fight.size() < 90)
                dustBeforeImpact = dustBeforeImpact || weapon->_attackEffect->ParticleCount() > 0;
            if (f > 0.56f && f < 0.6f)
                dustAtImpact = dustAtImpact || (weapon->_attackEffect->ParticleCount() > 0 &&
                                                glm::length(weapon->_attackEffect->GetTransform().Position() -
                                                            weapon->_effectPos->GetTransform().Position()) < 1e-3f);
            if (f > 0.55f && f < 0.65f) {
                const glm::vec3 tip = SwordTip();
                sawBladeOnRoad = sawBladeOnRoad || (tip.y < 1.0f && tip.z < bossZ - 3.0f);
            }
        }
    }
    ASSERT_FALSE(fight.empty()) << "he attacked";
    EXPECT_TRUE(attackBeganInReach) << "the first swing waits for the crowd";
    EXPECT_TRUE(sawWindUpOverHead) << "the sword goes up behind his head";
    EXPECT_TRUE(sawBladeOnRoad) << "and comes down on the road in front of him";
    EXPECT_FALSE(dustBeforeImpact) << "the first stroke raises no dust before it lands";
    EXPECT_TRUE(dustAtImpact) << "where it lands, dust flies";

    int swingsLethal = 0, hits = 0;
    size_t lastStanding = 0;
    for (size_t i = 1; i < fight.size(); ++i) {
        const Frame& f = fight[i];
        const Frame& prev = fight[i - 1];
        if (f.state == game::BossState::Attack) {
            // Lethal from the blade's start down (40 %) to the end of the stroke (72 %), only.
            if (f.fraction > 0.42f && f.fraction < 0.70f) {
                EXPECT_TRUE(f.lethal) << "frame " << i << " at " << f.fraction;
            }
            if (f.fraction < 0.38f || f.fraction > 0.74f) {
                EXPECT_FALSE(f.lethal) << "frame " << i << " at " << f.fraction;
            }
            swingsLethal += f.lethal && !prev.lethal;
        }
        if (f.state == game::BossState::Hit && prev.state != game::BossState::Hit) {
            ++hits;
            EXPECT_FALSE(f.lethal) << "a flinch never cuts a stroke short";
            EXPECT_TRUE(prev.state == game::BossState::Attack &&
                        (prev.fraction < 0.4f || prev.fraction > 0.69f))
                << "it comes between strokes: " << prev.fraction;
        }
        if (prev.state == game::BossState::Hit && f.state != game::BossState::Hit && f.state != game::BossState::Die) {
            EXPECT_EQ(f.state, game::BossState::Attack) << "and he swings on";
        }
        // Only his swings kill here: the count falls on lethal frames (or the one right after).
        if (f.living < prev.living && f.state != game::BossState::Die) {
            EXPECT_TRUE(f.lethal || prev.lethal) << "frame " << i;
        }
        if (f.living > 0)
            lastStanding = i;
    }
    EXPECT_GE(swingsLethal, 2) << "150 stickmen take more than one swing";
    EXPECT_GT(boss->HitsTaken(), 0) << "stickmen reached his body";
    EXPECT_GT(hits, 0) << "and he flinched";

    // He falls the frame the last stickman died, with the weapon harmless and his bar gone.
    EXPECT_EQ(LivingBodies(), 0);
    EXPECT_LE(fight.size() - 1 - lastStanding, 2u) << "he falls as the last stickman dies";
    EXPECT_FALSE(weapon->IsLethal());
    EXPECT_FALSE(ending->_bossHP->Owner().ActiveInHierarchy());
    rt.RunSeconds(game::BOSS_DIE_SECONDS + 0.1, FRAME);
    EXPECT_FALSE(session->IsLevelEnded()) << "the win waits 3 s: the fall is seen whole";
    EXPECT_EQ(animator->CurrentState(), game::BossState::Die);
    // Lying: his head near the road and his torso flat.
    EXPECT_LT(World(animator->_rig.head).y, 1.0f);
    const glm::vec3 torsoUp = glm::normalize(animator->_rig.torso->GetTransform().TransformDirection({0.0f, 1.0f, 0.0f}));
    EXPECT_LT(std::abs(torsoUp.y), 0.2f);
    const game::StickmanPose lying = animator->Pose();
    rt.RunSeconds(0.5, FRAME);
    EXPECT_FLOAT_EQ(animator->Pose().sideLean, lying.sideLean) << "he stays down";
    rt.RunSeconds(1.5, FRAME);
    EXPECT_TRUE(session->IsLevelEnded());
    EXPECT_FLOAT_EQ(session->GetRewardData().StairMultiplier, 10.0f);
}

TEST_F(BossAnimation, OnABoardLevelHeOnlyStandsAtHisPostAndBreathes) {
    Run(11, 40);
    ASSERT_FALSE(ending->IsBossFight());
    EXPECT_LT(glm::length(boss->_bossModel->GetTransform().LocalPosition()), 1e-3f);
    const glm::vec3 post = ending->_regularPos->GetTransform().Position();
    EXPECT_NEAR(ending->_boss->GetTransform().Position().z, post.z, 1e-3f);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 60 * 40 && !session->IsLevelEnded(); ++i) {
        rt.Frame(FRAME);
        ASSERT_EQ(animator->CurrentState(), game::BossState::Idle);
        ASSERT_FALSE(weapon->IsLethal());
        low = std::min(low, animator->Pose().lean);
        high = std::max(high, animator->Pose().lean);
    }
    EXPECT_TRUE(session->IsLevelEnded()) << "the boards end the level";
    EXPECT_GT(high - low, 2.0f);
}

// A flinch asked for while the stroke comes down waits for its end; one asked for again before
// the next stroke has landed waits for that one; between strokes it plays at once. It hands back
// to the attack, and the fall is taken at once and kept.
TEST_F(BossAnimation, AFlinchComesBetweenStrokesAtMostOnceEachAndTheFallIsFinal) {
    Run(12, 5);
    const float strokeEnd = 0.72f * game::BOSS_SWING_SECONDS;
    animator->Play(game::BossState::Attack);
    rt.RunSeconds(0.5, FRAME); // the blade is coming down
    animator->Play(game::BossState::Hit);
    EXPECT_EQ(animator->CurrentState(), game::BossState::Attack);
    rt.RunSeconds(strokeEnd - 0.5 + 0.05, FRAME);
    EXPECT_EQ(animator->CurrentState(), game::BossState::Hit) << "right after the stroke";
    rt.RunSeconds(game::BOSS_HIT_SECONDS + 0.05, FRAME);
    ASSERT_EQ(animator->CurrentState(), game::BossState::Attack) << "back to swinging, from the wind-up";
    EXPECT_LT(animator->StateSeconds(), 0.2f);

    animator->Play(game::BossState::Hit); // winding up, but he flinched since the last stroke
    EXPECT_EQ(animator->CurrentState(), game::BossState::Attack);
    rt.RunSeconds(strokeEnd, FRAME);
    EXPECT_EQ(animator->CurrentState(), game::BossState::Hit);
    rt.RunSeconds(game::BOSS_HIT_SECONDS + 0.05 + strokeEnd + 0.1, FRAME);
    ASSERT_EQ(animator->CurrentState(), game::BossState::Attack);
    animator->Play(game::BossState::Hit); // the stroke has landed: at once
    EXPECT_EQ(animator->CurrentState(), game::BossState::Hit);
    rt.RunSeconds(game::BOSS_HIT_SECONDS + 0.05, FRAME);

    animator->Play(game::BossState::Die);
    EXPECT_EQ(animator->CurrentState(), game::BossState::Die);
    animator->Play(game::BossState::Idle);
    animator->Play(game::BossState::Hit);
    rt.RunSeconds(1.0, FRAME);
    EXPECT_EQ(animator->CurrentState(), game::BossState::Die);
}

} // namespace
