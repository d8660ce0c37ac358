/*
 * Runs the template crowd with its own visual and effect controller, and checks that bodies
 * joining around a colour change or a flash finish in the crowd's colour and that a volley costs
 * the enemy one stickman per arrow that lands. Make builds the player data, road and crowd and
 * steps time until the bodies are in. The tests then change the colour, head count or weapon, step
 * again, and read the renderers or compare enemy losses with the arrows still active in the pool.
 */
#include <gtest/gtest.h>

#include "CrowdPhysicsSupport.h"
#include "engine/core/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ArrowTemplates.h"
#include "game/crowd/ArrowController.h"
#include "game/crowd/CharacterEffectController.h"

using namespace crowdtest;
using engine::ColorProperty;

namespace {

constexpr float DT = 1.0f / 60.0f;

/// The real crowd template, as a level builds it, on a road: its effect controller is set up by
/// its brain, its bodies take their colour when they join, its visual shoots the real arrows.
class EffectCrowdTemplateTest : public ::testing::Test {
protected:
    void Make(int unitLevel) {
        session.playerData = MakePlayerData(world.rt, unitLevel);
        MakeRoad(world.rt, 20.0f, 400.0f);
        crowd = SpawnTemplateCrowd(world.rt, &session, 400.0f);
        world.rt.Frame(DT);
        world.rt.RunSeconds(0.5);
        // The controller is fetched from the brain only after the crowd has run, because the brain
        // sets it up on starting.
        effects = crowd.brain->GetCharacterEffectController();
        ASSERT_NE(effects, nullptr);
    }
    std::vector<engine::MeshRenderer*> Renderers() const {
        std::vector<engine::MeshRenderer*> out;
        for (size_t i = 0; i < crowd.visual->StickmanCount(); ++i)
            out.push_back(crowd.visual->GetStickman(i)
                              ->GetComponent<game::SingleStickmanController>()
                              ->GetMeshRenderer());
        return out;
    }

    CrowdWorld world;
    ScriptedSession session;
    TemplateCrowd crowd;
    game::CharacterEffectController* effects = nullptr;
};

// Alpha is left out of the comparison, so only red, green and blue decide.
bool Near(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

} // namespace

TEST_F(EffectCrowdTemplateTest, BodiesJoiningAfterAColourChangeAreBornInTheNewColour) {
    Make(3);
    session.playerData->ChangePlayerColor(9);
    // A full second lets the flash from the colour change finish, so the new bodies cannot owe
    // their colour to it.
    world.rt.RunSeconds(1.0);
    const auto picked = session.playerData->GetCurrentColor();
    // Four bodies plus six make the ten asserted below. They get only a tenth of a second, so the
    // colour has to come with joining.
    crowd.brain->UpdateStickmanNumber(6, true);
    world.rt.RunSeconds(0.1);
    ASSERT_EQ(crowd.visual->StickmanCount(), 10u);
    for (engine::MeshRenderer* r : Renderers()) {
        EXPECT_TRUE(Near(r->GetColor(ColorProperty::Main), picked->GetColor(ColorProperty::Main)));
        EXPECT_TRUE(Near(r->GetColor(ColorProperty::Shadow), picked->GetColor(ColorProperty::Shadow)));
    }
}

TEST_F(EffectCrowdTemplateTest, BodiesJoiningMidFlashEndOnTheCrowdsColourToo) {
    Make(3);
    const engine::Color base = effects->GetCurrentColor();
    effects->DoFlashingEffect(0);
    world.rt.RunSeconds(0.15); // nearly white
    // Twenty bodies join four while the flash is near its peak. Even if they start out in that
    // near-white, the rest of the flash has to carry them to the base colour along with the
    // others.
    crowd.brain->UpdateStickmanNumber(20, true);
    world.rt.RunSeconds(0.1);
    ASSERT_EQ(crowd.visual->StickmanCount(), 24u);
    world.rt.RunSeconds(0.6);
    EXPECT_FALSE(effects->IsFlashing());
    for (engine::MeshRenderer* r : Renderers())
        EXPECT_TRUE(Near(r->GetColor(ColorProperty::Main), base));
}

TEST_F(EffectCrowdTemplateTest, ARangedCrowdsVolleyKillsOneEnemyPerArrowThatLands) {
    Make(9);
    // Nineteen enemies outnumber the ten arrows, so the group cannot run out of targets during the
    // first volley.
    FightBrain* enemies = MakeEnemyGroup(world.rt, {0.0f, 0.0f, 25.0f}, 19);
    world.rt.Frame(DT);
    auto* enemyVisual = enemies->Owner().GetComponentInChildren<game::StickmanGroupVisual>();
    MoveToEnemyLayer(*enemyVisual);
    world.rt.RunFrames(3);

    crowd.brain->SetStickmanToRange(); // a ranger pad: volleys straight ahead, one arrow per body
    world.rt.RunFrames(2);
    engine::ObjectPool& pool = world.rt.Pool();
    EXPECT_EQ(pool.ActiveCount(game::ArrowTemplatePaths::PLAYER_ARROW), 10u)
        << "the first volley leaves at once";
    for (auto* arrow : world.rt.GetWorld().FindObjectsOfType<game::ArrowController>())
        EXPECT_EQ(arrow->Owner().Layer(), game::GameConstants::PLAYER_WEAPON_LAYER);
    world.rt.RunSeconds(0.4);
    // Every arrow must be accounted for: seven kills would leave three in flight. An arrow that
    // killed twice would push the sum to 11, and one that vanished without a kill would drop it to
    // 9.
    const int kills = 19 - enemies->GetNumberOfStickman();
    const int stillFlying = static_cast<int>(pool.ActiveCount(game::ArrowTemplatePaths::PLAYER_ARROW));
    EXPECT_GT(kills, 0);
    EXPECT_EQ(kills + stillFlying, 10) << "every arrow either flew on or took exactly one stickman";
}
