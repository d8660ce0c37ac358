/*
 * Checks the authored levels and road pieces by building them and probing the result with physics
 * rays. The fixture adds a physics world, registers the segment and ending templates and creates a
 * LevelMaker. Tests either let the maker build a whole level or instantiate a single segment and
 * stretch it with SetUpSegment. Frames have to run between a change and a ray, because rays see
 * the world as of the last physics step.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/GameBoot.h"
#include "game/content/EndingTemplates.h"
#include "game/content/RoadArt.h"
#include "game/content/RoadSegmentTemplates.h"
#include "game/core/GameConstants.h"
#include "game/level/AbstractEndLevelController.h"
#include "game/level/LevelMaker.h"
#include "game/level/RoadSegmentController.h"
#include "game/level/StageDataLoader.h"

using namespace game;

namespace {

// Layer masks have one bit per layer, so a ray with this mask ignores everything that is not on
// the ground layer.
constexpr uint32_t GROUND_MASK = 1u << GameConstants::GROUND_LAYER;
constexpr uint32_t DEFAULT_MASK = 1u << 0;
// Level numbers here start at 0, so the tests visit levels 0 to 3.
constexpr int AUTHORED_LEVELS = 4;
// Bullet's ray test against long boxes is exact to about a tenth of a millimetre.
constexpr float ROAD_TOP_TOLERANCE = 1e-3f;

class RoadContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime owns the physics system; the fixture keeps a plain pointer that is valid as
        // long as rt.
        physics = rt.AddSystem(std::make_unique<engine::PhysicsWorld>());
        art = RegisterRoadSegmentTemplates(rt.GetResources());
        RegisterEndingTemplates(rt.GetResources());
        // Created after the templates are registered, since building a level instantiates them by
        // path.
        maker = rt.GetWorld().CreateGameObject("LevelMaker")->AddComponent<LevelMaker>();
    }

    // Straight down from 5 units above the road's top.
    bool Ground(float x, float z, engine::RaycastHit& hit, uint32_t mask = GROUND_MASK,
                engine::QueryTriggerInteraction triggers = engine::QueryTriggerInteraction::Ignore) {
        // The ray runs from y 5 down to y -15. Triggers are skipped by default, so a fall volume
        // over a hole is not mistaken for road.
        return physics->Raycast({x, 5.0f, z}, {0, -1, 0}, 20.0f, mask, hit, triggers);
    }

    engine::Runtime rt{game::GameRuntimeOptions()};
    engine::PhysicsWorld* physics = nullptr;
    std::shared_ptr<RoadArt> art;
    LevelMaker* maker = nullptr;
};

TEST_F(RoadContentTest, AuthoredLevelsReadCleanlyAndNameRegisteredTemplates) {
    // Collected over all the levels: one segment other than a straight, anywhere, is enough.
    bool someHole = false;
    for (int level = 0; level < AUTHORED_LEVELS; ++level) {
        engine::LogCapture log;
        StageData data;
        ASSERT_EQ(ReadStageData(rt.GetResources(), StageDataPath(level), data), StageDataReadResult::Loaded)
            << level;
        // Stricter than the build test below, which looks for errors alone: here a line of any
        // level fails.
        EXPECT_TRUE(log.Lines().empty()) << level;
        ASSERT_FALSE(data.GetRoadSegments().empty()) << level;
        for (const RoadSegment& segment : data.GetRoadSegments()) {
            EXPECT_TRUE(rt.GetResources().HasTemplate(segment.Segment)) << level << ": " << segment.Segment;
            EXPECT_GT(segment.Length, 0) << level;
            someHole = someHole || segment.Segment != RoadSegmentPaths::STRAIGHT;
        }
        // The first levels are classic levels: they end on the stairs.
        EXPECT_TRUE(data.EndSegment.Segment == END_LEVEL_STAIR_TEMPLATE ||
                    data.EndSegment.Segment == END_LEVEL_STAIR_X10_TEMPLATE)
            << level << ": " << data.EndSegment.Segment;
        EXPECT_TRUE(rt.GetResources().HasTemplate(data.EndSegment.Segment)) << level;
    }
    EXPECT_TRUE(someHole);
}

TEST_F(RoadContentTest, AuthoredLevelsBuildAGroundedRoadFromStartToEnding) {
    for (int level = 0; level < AUTHORED_LEVELS; ++level) {
        engine::LogCapture log;
        // The same maker is reused for each level, so this also covers building over the previous
        // one.
        maker->SetUp(level);
        rt.RunFrames(3); // ray casts see the world as of the last physics step
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << level;
        EXPECT_EQ(maker->GetBuiltStageID(), level);
        ASSERT_NE(maker->GetEndLevel(), nullptr);

        float total = 0;
        for (const RoadSegment& s : maker->GetRoadSegments())
            total += static_cast<float>(s.Length);
        // The playable length ends 10 units short of the summed segments, while the ending itself
        // stands at the full sum.
        EXPECT_FLOAT_EQ(maker->GetLevelLength(), total - 10.0f);
        EXPECT_EQ(maker->GetEndLevel()->GetTransform().Position().z, total);

        // The centre line is road all the way: no segment leaves a seam the crowd falls through.
        for (float z = 0.5f; z < total; z += 2.5f) {
            engine::RaycastHit hit;
            ASSERT_TRUE(Ground(0.0f, z, hit)) << "level " << level << " at z " << z;
            EXPECT_NEAR(hit.point.y, 0.0f, ROAD_TOP_TOLERANCE) << "level " << level << " at z " << z;
        }
    }
}

TEST_F(RoadContentTest, HoleSegmentsMissAStripOnTheirSideWithAFallVolumeOverIt) {
    using enum SegmentType;
    // The gap lies 4 units off the centre on its own side, and the mirrored x must still be road.
    const struct {
        SegmentType type;
        float gapX;
    } cases[] = {{leftHole, -4.0f}, {rightHole, 4.0f}};
    for (const auto& c : cases) {
        engine::GameObject* copy = rt.GetResources().Instantiate(
            c.type == leftHole ? RoadSegmentPaths::LEFT_HOLE : RoadSegmentPaths::RIGHT_HOLE);
        ASSERT_NE(copy, nullptr);
        auto* segment = copy->GetComponent<RoadSegmentController>();
        EXPECT_EQ(segment->GetSegmentType(), c.type);
        // Laid 200 units on and stretched to 40: the boxes must follow the stretch.
        segment->SetUpSegment({0, 0, 200}, 40, nullptr, nullptr);
        rt.RunFrames(3);
        // One unit inside either end of the stretch from 200 to 240, and its middle.
        for (float z : {201.0f, 220.0f, 239.0f}) {
            engine::RaycastHit hit;
            EXPECT_FALSE(Ground(c.gapX, z, hit)) << static_cast<int>(c.type) << " gap at z " << z;
            EXPECT_TRUE(Ground(-c.gapX, z, hit)) << static_cast<int>(c.type) << " road at z " << z;
            // The same spot probed again on layer 0 with triggers included: what is hit must be
            // the fall volume, not solid ground.
            ASSERT_TRUE(Ground(c.gapX, z, hit, DEFAULT_MASK, engine::QueryTriggerInteraction::Collide))
                << static_cast<int>(c.type) << " fall volume at z " << z;
            EXPECT_TRUE(hit.collider->IsTrigger());
        }
        // Nothing past the stretched end.
        engine::RaycastHit hit;
        EXPECT_FALSE(Ground(-c.gapX, 241.0f, hit));
        // Both copies are laid at the same place. The left-hole piece has road at x 4, exactly
        // where the right-hole piece has its gap, so it must be gone before the next pass.
        rt.GetWorld().Destroy(copy);
        rt.RunFrames(1);
    }
}

TEST_F(RoadContentTest, StraightCoverAtAGapIsALowWallAcrossTheRoad) {
    engine::GameObject* copy = rt.GetResources().Instantiate(RoadSegmentPaths::STRAIGHT);
    auto* segment = copy->GetComponent<RoadSegmentController>();
    segment->SetUpSegment({0, 0, 0}, 30, nullptr, nullptr);
    rt.RunFrames(3);
    ASSERT_TRUE(segment->GetFrontCover()->ActiveSelf());
    engine::RaycastHit hit;
    // The cover stands at the far end of the 30 units, so the ray meets its top before the road.
    ASSERT_TRUE(Ground(0.0f, 30.0f, hit));
    EXPECT_NEAR(hit.point.y, RoadMeasures::COVER_HEIGHT, ROAD_TOP_TOLERANCE);
    segment->TurnOffFrontCover();
    // Lets the physics world take in the switched-off cover before the next ray.
    rt.RunFrames(3);
    // Probes slightly inside the end, as a ray at exactly 30 would run along the edge of the road
    // box.
    ASSERT_TRUE(Ground(0.0f, 29.9f, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, ROAD_TOP_TOLERANCE);
}

TEST_F(RoadContentTest, EverySegmentDrawsWithTheSharedRoadMaterialOnTheGroundLayer) {
    // Holds material addresses, so three segments that share one material leave a single entry.
    std::set<const engine::Material*> surfaces;
    for (const char* path :
         {RoadSegmentPaths::STRAIGHT, RoadSegmentPaths::LEFT_HOLE, RoadSegmentPaths::RIGHT_HOLE}) {
        engine::GameObject* copy = rt.GetResources().Instantiate(path);
        ASSERT_NE(copy, nullptr) << path;
        auto* segment = copy->GetComponent<RoadSegmentController>();
        ASSERT_NE(segment, nullptr) << path;
        // Before SetUpSegment is called, a segment reports the standard length.
        EXPECT_EQ(segment->GetSegmentLength(), RoadMeasures::ROAD_SEGMENT_LENGTH);
        auto* surface = segment->GetMiddleSegment()->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(surface, nullptr) << path;
        surfaces.insert(surface->GetMaterial().get());
        EXPECT_TRUE(surface->GetMesh()->IsValid());
        for (engine::BoxCollider* box : copy->GetComponentsInChildren<engine::BoxCollider>(true))
            if (!box->IsTrigger()) {
                EXPECT_EQ(box->Owner().Layer(), GameConstants::GROUND_LAYER)
                    << path << ": " << box->Owner().Name();
            }
        for (engine::MeshRenderer* renderer : copy->GetComponentsInChildren<engine::MeshRenderer>(true))
            EXPECT_TRUE(renderer->GetMesh() && renderer->GetMesh()->IsValid()) << renderer->Owner().Name();
    }
    EXPECT_EQ(surfaces.size(), 1u);
    // The shared material must also be the very object that registration returned, not a copy with
    // equal values.
    EXPECT_EQ(*surfaces.begin(), art->surfaceMaterial.get());
}

} // namespace

namespace {

// Two calls of different length on one segment: the second must not build on the first, or the 80
// would leak into the result.
TEST_F(RoadContentTest, SettingASegmentUpAgainStretchesFromItsAuthoredSize) {
    engine::GameObject* copy = rt.GetResources().Instantiate(RoadSegmentPaths::STRAIGHT);
    auto* segment = copy->GetComponent<RoadSegmentController>();
    auto* surface = segment->GetMiddleSegment()->GetComponent<engine::BoxCollider>();
    segment->SetUpSegment({0, 0, 0}, 80, nullptr, nullptr);
    EXPECT_FLOAT_EQ(surface->Size().z, 80.0f);
    segment->SetUpSegment({0, 0, 0}, 25, nullptr, nullptr);
    EXPECT_FLOAT_EQ(surface->Size().z, 25.0f);
    // A scale of 2.5 for 25 units means an authored length of 10. Scaling the already stretched 80
    // would give a different factor.
    EXPECT_EQ(segment->GetMiddleSegment()->GetTransform().LocalScale(), glm::vec3(1, 1, 2.5f));
    // The front cover moves with the far end, so it sits at z 25 after the second call.
    EXPECT_EQ(segment->GetFrontCover()->GetTransform().LocalPosition(), glm::vec3(0, 0, 25));
}

} // namespace
