// Pools are filled ahead of play a few copies a frame, and the first wave then takes resting
// copies instead of building new ones.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/CrowdTemplates.h"
#include "game/content/GameContent.h"
#include "game/level/PoolController.h"

namespace {

// A fixed step of one sixtieth of a second, so the number of frames does not depend on the
// machine.
constexpr float FRAME = 1.0f / 60.0f;

// One preload list and the running total it must reach. The length of the expected list also sets
// how many frames the test runs.
struct PreloadCase {
    const char* name;
    std::vector<game::SinglePoolObject> pools;
    std::vector<int> createdAfterFrame; ///< total copies after each frame, from the first
};

class Preload : public ::testing::TestWithParam<PreloadCase> {};

TEST_P(Preload, SpreadsItsCopiesOverFramesWithinEachEntrysBudget) {
    const PreloadCase& c = GetParam();
    engine::Runtime rt;
    // Counts real constructions inside the template callback, independent of the pool's own
    // bookkeeping.
    int built = 0;
    for (const char* path : {"A", "B"})
        rt.GetResources().RegisterTemplate(path, [&built](engine::Runtime& r) {
            ++built;
            return r.GetWorld().CreateGameObject("Copy");
        });
    engine::GameObject* object = rt.GetWorld().CreateGameObject("PoolController");
    // The list is set before the first frame, so the controller finds it when it starts.
    object->AddComponent<game::PoolController>()->_preloadPools = c.pools;
    std::vector<int> seen;
    for (size_t i = 0; i < c.createdAfterFrame.size(); ++i) {
        rt.Frame(FRAME);
        seen.push_back(built);
    }
    EXPECT_EQ(seen, c.createdAfterFrame) << c.name;
    // Every copy built must be resting in the pool, with none left active.
    EXPECT_EQ(rt.Pool().InactiveCount("A") + rt.Pool().InactiveCount("B"), static_cast<size_t>(built));
}

// A budget of four for ten copies gives 4, 8, then the last 2. Repeated totals at the end of a row
// show that filling stops once the lists are done.
INSTANTIATE_TEST_SUITE_P(
    Cases, Preload,
    ::testing::Values(
        // The first frame only waits; then both entries fit one frame's budget.
        PreloadCase{"two_entries_of_five", {{"A", 5, 10}, {"B", 5, 10}}, {0, 10, 10}},
        PreloadCase{"zero_copies_wait_for_nothing", {{"A", 0, 3}, {"B", 2, 5}}, {0, 2, 2}},
        PreloadCase{"per_frame_zero_is_one", {{"A", 3, 0}}, {0, 1, 2, 3, 3}},
        PreloadCase{"per_frame_one", {{"A", 2, 1}, {"B", 1, 1}}, {0, 1, 2, 3, 3}},
        PreloadCase{"budget_of_four", {{"A", 10, 4}}, {0, 4, 8, 10, 10}},
        PreloadCase{"empty_list", {}, {0, 0}}));

TEST(PlayScenePools, TheGameplaySceneIsWarmBeforePlayAndTheFirstWaveBuildsNoCopy) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    game::InstallGameSystems(rt);
    game::RegisterGameContent(rt);
    ASSERT_TRUE(rt.Scenes().LoadScene("GamePlayScene"));
    game::PoolController* pools = nullptr;
    // Waits for the pools to report done, for at most 60 frames. The controller is looked up again
    // after every frame, as it may not exist yet in the first ones.
    for (int i = 0; i < 60 && (pools == nullptr || !pools->IsDone()); ++i) {
        rt.Frame(FRAME);
        auto found = rt.GetWorld().FindObjectsOfType<game::PoolController>();
        pools = found.empty() ? nullptr : found.front();
    }
    ASSERT_NE(pools, nullptr);
    ASSERT_TRUE(pools->IsDone());
    const char* body = game::CrowdTemplatePaths::PLAYER_STICKMAN;
    const size_t resting = rt.Pool().InactiveCount(body);
    // Bodies may already be in use by the scene's own crowd, so they are counted apart from the
    // resting ones.
    const size_t spawned = rt.Pool().ActiveCount(body);
    // Also keeps the unsigned subtraction of 60 below from wrapping.
    ASSERT_GE(resting, 100u);
    // A first wave of 60 bodies: every one comes from the resting copies.
    std::vector<engine::GameObject*> wave;
    for (int i = 0; i < 60; ++i)
        wave.push_back(rt.Pool().Spawn(body, glm::vec3(0.0f)));
    EXPECT_EQ(rt.Pool().InactiveCount(body), resting - 60);
    // Spawning moves a copy from resting to active and leaves the sum alone; a newly built copy
    // would raise it.
    EXPECT_EQ(rt.Pool().ActiveCount(body) + rt.Pool().InactiveCount(body), spawned + resting)
        << "no copy was built for the wave";
}

} // namespace
