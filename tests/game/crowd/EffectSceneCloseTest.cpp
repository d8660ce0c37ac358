/*
 * Loads a scene that spawns a crowd, starts a count effect and a death in it, then loads an empty
 * scene and checks that the object pool counts nothing as active. The scene callback fills locals
 * captured by reference, so the crowd and controller are read only after "Play" has loaded and two
 * frames have run. The pool belongs to the runtime, not to either scene, which is why its counts
 * can still be read after the switch.
 */
#include <gtest/gtest.h>

#include "CrowdPhysicsSupport.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneManager.h"
#include "game/content/CrowdEffectTemplates.h"
#include "game/crowd/CharacterEffectController.h"

using namespace crowdtest;
using game::CrowdEffectTemplatePaths;

namespace {

constexpr float DT = 1.0f / 60.0f;

} // namespace

// The play scene closes while the crowd's bodies, numbers, bursts and death effects are out:
// everything goes back or is dropped with the scene, and the next scene starts clean.
TEST(EffectSceneCloseTest, ClosingThePlaySceneWithEffectsOutLeavesNothingSpawned) {
    CrowdWorld world;
    game::RegisterCrowdEffectTemplates(world.rt.GetResources());
    ScriptedSession session;
    TemplateCrowd crowd;
    game::CharacterEffectController* effects = nullptr;
    world.rt.Scenes().RegisterScene("Play", [&](engine::Runtime& rt, engine::Scene&) {
        session.playerData = MakePlayerData(rt, 9);
        MakeRoad(rt, 12.0f, 400.0f);
        crowd = SpawnTemplateCrowd(rt, &session, 400.0f);
        effects = crowd.root->GetComponent<game::CharacterEffectController>();
        // Only a controller added here is configured; one already on the root is used as it
        // stands.
        if (effects == nullptr) {
            effects = crowd.root->AddComponent<game::CharacterEffectController>();
            game::ConfigureCrowdEffects(*effects);
        }
    });
    world.rt.Scenes().RegisterScene("Next", [](engine::Runtime&, engine::Scene&) {});
    world.rt.Scenes().LoadScene("Play");
    world.rt.RunFrames(2);
    effects->SetUp(session.playerData);
    world.rt.RunSeconds(0.5);
    // Level 9 gives ten bodies.
    ASSERT_EQ(crowd.visual->StickmanCount(), 10u);

    crowd.brain->UpdateStickmanNumber(5, true);
    // Only one frame of 1/60 s follows, so the switch comes while the death is still fresh.
    crowd.visual->GetStickman(0)->GetComponent<game::SingleStickmanController>()->SetStickmanDie(true);
    world.rt.Frame(DT);
    engine::ObjectPool& pool = world.rt.Pool();
    ASSERT_EQ(pool.ActiveCount(CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT), 1u);

    world.rt.Scenes().LoadScene("Next");
    world.rt.RunFrames(3);
    for (const char* path :
         {CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT, CrowdEffectTemplatePaths::ADD_STICKMAN_EFFECT,
          CrowdEffectTemplatePaths::UNIT_DEATH_EFFECT, game::CrowdTemplatePaths::PLAYER_STICKMAN})
        EXPECT_EQ(pool.ActiveCount(path), 0u) << path;
    EXPECT_EQ(world.rt.GetWorld().FindObjectOfType<game::CharacterEffectController>(true), nullptr);
}
