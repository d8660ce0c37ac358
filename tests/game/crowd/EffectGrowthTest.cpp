/*
 * Checks the floating number, the burst and the flash around a crowd's growth, and their return to
 * the object pools. The fixture pairs a bare crowd, whose visual only counts bodies, with a sphere
 * collider and a configured effect controller. Tests change the head count through the brain, find
 * the pooled copies under the crowd root, and step time to see them drift, expire or be replaced.
 * Make has to come first, and two tests call it once per case to get a new crowd in the same
 * runtime.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "CrowdTestSupport.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/ObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "game/content/CrowdEffectTemplates.h"
#include "game/crowd/CharacterEffectController.h"

using namespace crowdtest;
using game::CharacterEffectController;
using game::CrowdEffectTemplatePaths;

namespace {

constexpr float DT = 1.0f / 60.0f;

/// A bare crowd (a body-counting visual, no physics) with the effect controller set up.
class EffectGrowthTest : public ::testing::Test {
protected:
    // The templates are registered before anything can spawn from them, and the controller is
    // configured before it is set up. The brain is given the collider because the burst's size
    // depends on its radius.
    void Make(float colliderRadius) {
        game::RegisterCrowdEffectTemplates(rt.GetResources());
        session.playerData = MakePlayerData(rt, 0);
        crowd = MakeBareCrowd<CountingVisual>(rt, &session);
        auto* sphere = crowd.stickmanParent->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(colliderRadius);
        crowd.brain->_collider = sphere;
        effects = crowd.root->AddComponent<CharacterEffectController>();
        game::ConfigureCrowdEffects(*effects);
        effects->SetUp();
        rt.Frame(DT);
    }
    // Looks only at direct children of the root and returns the first match, or null. A copy has
    // to be spawned at this moment, so one already back in the pool does not count even if it is
    // still attached here.
    engine::GameObject* Spawned(const char* path) {
        for (engine::Transform* child : crowd.root->GetTransform().Children())
            if (rt.Pool().IsSpawned(&child->Owner()) && rt.Pool().TemplateOf(&child->Owner()) == path)
                return &child->Owner();
        return nullptr;
    }

    engine::Runtime rt;
    CrowdSaves globals;
    ScriptedSession session;
    BareCrowd crowd;
    CharacterEffectController* effects = nullptr;
};

} // namespace

TEST_F(EffectGrowthTest, APlus25GateFloatsPlus25JustOverTheGroupForThreeSeconds) {
    Make(1.0f);
    crowd.root->GetTransform().SetPosition({2.0f, 0.0f, 30.0f});
    // Shifting the group off the root shows which of them the number follows: it is a child of the
    // root but appears over the group, at x = 2.0 + 1.5 = 3.5.
    crowd.stickmanParent->GetTransform().SetLocalPosition({1.5f, 0.0f, 0.0f});
    crowd.brain->UpdateStickmanNumber(25, true);

    engine::GameObject* text = Spawned(CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT);
    ASSERT_NE(text, nullptr) << "the number rides with the crowd root";
    auto* label = text->GetComponent<engine::ui::WorldText>();
    EXPECT_EQ(label->text, "+25");
    // Over the count label (2.2 up, 0.9 units per em), no bigger than it, and well under the
    // menu camera's eye height (5 up), so it does not fill the top of the screen.
    EXPECT_NEAR(glm::distance(text->GetTransform().Position(), glm::vec3(3.5f, 3.2f, 30.0f)), 0.0f, 1e-4f);
    EXPECT_LE(label->size, 0.9f);
    EXPECT_EQ(text->GetTransform().Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    rt.RunSeconds(2.9);
    EXPECT_TRUE(rt.Pool().IsSpawned(text));
    // The number starts at a height of 3.2, so these two bounds allow a climb of between 0.5 and
    // 1.0 units in 2.9 s.
    EXPECT_GT(text->GetTransform().Position().y, 3.7f) << "it drifts up while it lasts";
    EXPECT_LT(text->GetTransform().Position().y, 4.2f);
    // This brings the total to 3.1 s, just past the number's life of three.
    rt.RunSeconds(0.2);
    EXPECT_FALSE(rt.Pool().IsSpawned(text)) << "back to the pool after 3 s";
}

TEST_F(EffectGrowthTest, TheBurstIsSizedByTheCrowdsColliderAndSitsOneUnitUp) {
    struct Case {
        float radius, scale;
    };
    // The three pairs lie on 0.3 + 0.4 * radius: 1.0 gives 0.7, 2.5 gives 1.3, and a collider of
    // radius zero still leaves a burst of 0.3.
    for (const Case& c : {Case{1.0f, 0.7f}, Case{2.5f, 1.3f}, Case{0.0f, 0.3f}}) {
        SCOPED_TRACE(c.radius);
        // Make replaces the fixture's crowd and controller, so Spawned then searches under the new
        // root and cannot find the previous case's burst.
        Make(c.radius);
        crowd.root->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        crowd.brain->UpdateStickmanNumber(3, true);
        engine::GameObject* burst = Spawned(CrowdEffectTemplatePaths::ADD_STICKMAN_EFFECT);
        ASSERT_NE(burst, nullptr);
        EXPECT_NEAR(burst->GetTransform().LocalScale().x, c.scale, 1e-5f);
        EXPECT_NEAR(burst->GetTransform().LocalScale().z, c.scale, 1e-5f);
        EXPECT_NEAR(glm::distance(burst->GetTransform().Position(), glm::vec3(0.0f, 1.0f, 10.0f)), 0.0f,
                    1e-4f);
        EXPECT_GT(burst->GetComponent<engine::ParticleSystem>()->ParticleCount(), 0u);
        crowd.root->SetActive(false); // the next case builds a crowd of its own
    }
}

TEST_F(EffectGrowthTest, TheBurstSpringsUpRoundTheCrowdAndStaysSmall) {
    struct Case {
        float radius;
    };
    for (const Case& c : {Case{1.0f}, Case{2.5f}}) {
        SCOPED_TRACE(c.radius);
        Make(c.radius);
        const glm::vec3 centre(0.0f, 0.0f, 10.0f);
        crowd.root->GetTransform().SetPosition(centre);
        crowd.brain->UpdateStickmanNumber(3, true);
        engine::GameObject* burst = Spawned(CrowdEffectTemplatePaths::ADD_STICKMAN_EFFECT);
        ASSERT_NE(burst, nullptr);
        auto* particles = burst->GetComponent<engine::ParticleSystem>();
        ASSERT_GT(particles->ParticleCount(), 0u);
        // Over the burst's whole life every particle stays over the crowd's own patch of road
        // (its radius plus a little) and well under the menu camera's eye height (5 up):
        // nothing flies ahead along the road or up across the screen.
        float farthest = 0.0f, highest = 0.0f, rise = 0.0f;
        // Stops when the last particle dies, or after one second. Measuring before each step
        // includes the positions the particles are born at.
        for (int frame = 0; frame < 60 && particles->ParticleCount() > 0; ++frame) {
            for (const auto& p : particles->Particles()) {
                // Only the distance along the ground counts here; height is tracked separately.
                farthest = std::max(farthest,
                                    glm::length(glm::vec2(p.position.x - centre.x, p.position.z - centre.z)));
                highest = std::max(highest, p.position.y);
                rise = std::max(rise, p.velocity.y);
            }
            rt.Frame(DT);
        }
        // The allowed patch grows with the crowd: 2.5 units for radius 1.0 and 4.0 for radius 2.5.
        EXPECT_LT(farthest, c.radius + 1.5f);
        EXPECT_LT(highest, 4.0f);
        // Without a lower bound on the upward speed, particles that never moved would pass both
        // limits above.
        EXPECT_GT(rise, 1.0f) << "they spring upwards";
        crowd.root->SetActive(false); // the next case builds a crowd of its own
    }
}

TEST_F(EffectGrowthTest, AShrinkShowsNothing) {
    Make(1.0f);
    crowd.brain->UpdateStickmanNumber(5, true);
    // Outlasts the three seconds of the first growth's number, so anything found afterwards could
    // only come from the loss.
    rt.RunSeconds(3.5);
    crowd.brain->UpdateStickmanNumber(-2, true);
    EXPECT_EQ(Spawned(CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT), nullptr);
    EXPECT_EQ(Spawned(CrowdEffectTemplatePaths::ADD_STICKMAN_EFFECT), nullptr);
}

TEST_F(EffectGrowthTest, EachGrowthGetsItsOwnNumber) {
    Make(1.0f);
    crowd.brain->UpdateStickmanNumber(4, true);
    rt.RunSeconds(1.0);
    crowd.brain->UpdateStickmanNumber(12, true);
    EXPECT_EQ(rt.Pool().ActiveCount(CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT), 2u);
    // At 3.1 s in all the first number has expired, while the second is 2.1 s into its own three.
    // One shared timer would have kept both or dropped both.
    rt.RunSeconds(2.1);
    EXPECT_EQ(rt.Pool().ActiveCount(CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT), 1u);
    EXPECT_EQ(
        Spawned(CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT)->GetComponent<engine::ui::WorldText>()->text,
        "+12");
}

TEST(EffectNumberTextTest, ShowsThePlusAndTheWholeNumber) {
    struct Case {
        int n;
        const char* text;
    };
    // The cases run from one digit to four: the number is neither capped at 999 nor split by a
    // thousands separator.
    for (const Case& c : {Case{1, "+1"}, Case{25, "+25"}, Case{999, "+999"}, Case{1200, "+1200"}})
        EXPECT_EQ(CharacterEffectController::NumberText(c.n), c.text);
}

TEST_F(EffectGrowthTest, DestroyingTheCrowdPutsEverythingBackInThePools) {
    Make(1.0f);
    crowd.brain->UpdateStickmanNumber(6, true);
    // This copy is spawned straight from the pool and not under the crowd root, so handing back
    // only the root's children would leave it active.
    engine::GameObject* loose = rt.Pool().Spawn(CrowdEffectTemplatePaths::UNIT_DEATH_EFFECT, glm::vec3(0.0f));
    ASSERT_NE(loose, nullptr);
    ASSERT_EQ(rt.Pool().ActiveCount(CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT), 1u);
    rt.GetWorld().Destroy(crowd.root); // as when the play scene closes, within a frame
    rt.Frame(DT);
    EXPECT_EQ(rt.Pool().ActiveCount(CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT), 0u);
    EXPECT_EQ(rt.Pool().ActiveCount(CrowdEffectTemplatePaths::ADD_STICKMAN_EFFECT), 0u);
    EXPECT_FALSE(rt.Pool().IsSpawned(loose)) << "copies outside the crowd go back too";
    EXPECT_TRUE(rt.Pool().IsPooled(loose));
    // A few more frames would bring out a tween or callback still reaching for the destroyed
    // crowd.
    rt.RunFrames(5);
}

TEST_F(EffectGrowthTest, ANewFlashReplacesTheRunningOne) {
    Make(1.0f);
    rt.RunSeconds(0.5);
    // Other tweens may already be running, so the counts below are compared with this baseline.
    // One flash adds exactly one tween, however many halves it has.
    const size_t idle = engine::TweenManager::Of(rt).ActiveCount();
    effects->DoFlashingEffect(0);
    rt.Frame(DT);
    EXPECT_EQ(engine::TweenManager::Of(rt).ActiveCount(), idle + 1);
    rt.RunSeconds(0.2);
    effects->DoFlashingEffect(0);
    rt.Frame(DT);
    EXPECT_EQ(engine::TweenManager::Of(rt).ActiveCount(), idle + 1) << "one flash at a time";
    // The first flash would be over by now, since more than 0.8 s have passed since it began. One
    // still running must therefore be the second, about 0.62 s in.
    rt.RunSeconds(0.6);
    EXPECT_TRUE(effects->IsFlashing()) << "the second flash runs its own four halves";
    rt.RunSeconds(0.1);
    EXPECT_FALSE(effects->IsFlashing());
    EXPECT_EQ(engine::TweenManager::Of(rt).ActiveCount(), idle);
}
