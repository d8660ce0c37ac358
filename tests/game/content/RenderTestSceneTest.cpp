#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Runtime.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/content/RenderTestScene.h"
#include "game/crowd/StickmanMeshes.h"

TEST(BlockStickman, StandsOnTheGroundAboutOneEightyTall) {
    auto m = game::BuildBlockStickmanMesh();
    ASSERT_TRUE(m->IsValid());
    EXPECT_NEAR(m->GetBounds().min.y, 0.0f, 0.05f);
    EXPECT_NEAR(m->GetBounds().max.y, 1.88f, 0.05f);
    ASSERT_TRUE(m->lowDetail);
    EXPECT_LT(m->lowDetail->TriangleCount(), m->TriangleCount() / 2);
    EXPECT_NEAR(m->lowDetail->GetBounds().max.y, 1.88f, 0.05f);
    EXPECT_NE(game::BuildBlockStickmanMesh(1.0f)->positions[0], game::BuildBlockStickmanMesh(-1.0f)->positions[0]);
}

// The game registers the test scene itself, so a headless runtime with the null renderer can
// open it by name like the window does.
TEST(RenderTestScene, TheGameRegistersItAndItDrawsHeadless) {
    engine::Runtime rt;
    engine::RenderSystem& render = game::InstallGameSystems(rt);
    game::RegisterGameContent(rt);
    ASSERT_TRUE(rt.Scenes().LoadScene(game::RENDER_TEST_SCENE));
    rt.RunFrames(3);

    int crowd = 0;
    for (engine::MeshRenderer* r : rt.GetWorld().FindObjectsOfType<engine::MeshRenderer>())
        crowd += r->Owner().Name() == "Stickman" ? 1 : 0;
    EXPECT_EQ(crowd, 2000);
    const engine::FrameStats& stats = render.LastStats();
    EXPECT_GT(stats.instances, 2000 / 2) << "most of the crowd is in view";
    // One shared material and four shared frames, each near and far: a handful of batches
    // (with the road and the boulders), whatever the crowd.
    EXPECT_LE(stats.batches, 12);
    EXPECT_GT(stats.overlayCommands, 0) << "the button and banner reach the renderer";
}
