// The road's walls at a gap come down where a bridge spans it: the crowd walks onto the bridge
// and off it. Left standing, the far wall held back every body the crowd did not push over it;
// when a fight began just past the bridge (level 27's enemy group), the bodies behind the wall
// and the enemies in front of it could never meet, and the level never ended.
#include <string>

#include <gtest/gtest.h>

#include "../level/GameplayLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/level/LevelMaker.h"
#include "game/level/PlaySceneController.h"
#include "game/level/RoadSegmentController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/track/Bridge.h"
#include "game/track/OpenableBridge.h"

namespace {

// A stickman's knee, under the walls' 0.6.
constexpr float KNEE = 0.3f;

struct Gap {
    float from, to;
    const game::RoadSegmentController* before;
    const game::RoadSegmentController* after;
};

class BridgeEnds : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(BridgeEnds, NoWallStandsAcrossTheRoadAtEitherEndOfABridgedGap) {
    const int level = GetParam();
    gameplay_test::GameplayLevel played(level);
    engine::Runtime& rt = played.rt;
    game::PlaySceneController* session = played.Open();
    ASSERT_NE(session, nullptr);
    game::LevelMaker* maker = session->GetLevelMakerController();
    ASSERT_NE(maker, nullptr);

    // The gaps of the road, and the bridges standing at them.
    std::vector<Gap> gaps;
    const auto segments = maker->GetSegmentControllers();
    float z = 0.0f;
    for (size_t i = 0; i < maker->GetRoadSegments().size(); ++i) {
        const float length = static_cast<float>(maker->GetRoadSegments()[i].Length);
        if (segments[i] == nullptr)
            gaps.push_back({z, z + length, i > 0 ? segments[i - 1] : nullptr,
                            i + 1 < segments.size() ? segments[i + 1] : nullptr});
        z += length;
    }
    std::vector<float> bridges;
    for (auto* bridge : rt.GetWorld().FindObjectsOfType<game::OpenableBridge>())
        bridges.push_back(bridge->GetTransform().Position().z);
    for (auto* bridge : rt.GetWorld().FindObjectsOfType<game::Bridge>())
        bridges.push_back(bridge->GetTransform().Position().z);

    int bridged = 0;
    engine::PhysicsWorld* physics = engine::Physics::World();
    ASSERT_NE(physics, nullptr);
    for (const Gap& gap : gaps) {
        bool spanned = false;
        for (float at : bridges)
            spanned = spanned || (at >= gap.from - 2.0f && at <= gap.to);
        if (!spanned) {
            // A gap the crowd jumps keeps its walls, as any gap does.
            if (gap.before != nullptr && gap.before->GetSegmentType() == game::SegmentType::straight) {
                EXPECT_TRUE(gap.before->GetFrontCover()->ActiveInHierarchy()) << "level " << level;
            }
            continue;
        }
        ++bridged;
        SCOPED_TRACE("level " + std::to_string(level) + ", gap " + std::to_string(gap.from) + ".." +
                     std::to_string(gap.to));
        for (const game::RoadSegmentController* side : {gap.before, gap.after}) {
            if (side == nullptr)
                continue;
            const engine::GameObject* wall =
                side == gap.before ? side->GetFrontCover() : side->GetBackCover();
            if (wall != nullptr) {
                EXPECT_FALSE(wall->ActiveInHierarchy()) << "the wall toward the bridge is down";
            }
        }
        // Along the road at knee height, from the road before the gap to the road after it,
        // across the middle and both lanes: nothing of the road stands in the way.
        for (float x : {-3.0f, 0.0f, 3.0f}) {
            engine::RaycastHit hit;
            const float start = gap.from - 1.5f, length = gap.to - gap.from + 3.0f;
            if (physics->Raycast({x, KNEE, start}, {0.0f, 0.0f, 1.0f}, length, ~0u, hit)) {
                const engine::GameObject& owner = hit.collider->Owner();
                for (const game::RoadSegmentController* side : {gap.before, gap.after}) {
                    if (side != nullptr) {
                        EXPECT_TRUE(&owner != side->GetFrontCover() && &owner != side->GetBackCover())
                            << "a wall of the road at z " << hit.point.z << ", x " << x;
                    }
                }
            }
        }
    }
    if (level != 18) {
        EXPECT_GT(bridged, 0) << "the level has a bridged gap";
    }
}

// Level 27: a drawbridge with a fight right after it (the level that never ended); 5: two
// sliding bridges; 20: one of each; 31: two drawbridges; 18: a gap with no bridge.
INSTANTIATE_TEST_SUITE_P(Levels, BridgeEnds, ::testing::Values(27, 5, 20, 31, 18));
