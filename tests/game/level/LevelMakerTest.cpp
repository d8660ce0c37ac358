/*
 * Builds levels from stage files written to a scratch folder and checks what the level maker puts
 * into the world. The fixture registers small stand-alone templates for segments, the ending and a
 * marker object, so the tests need no art or authored levels. Each test writes its files, calls
 * SetUp with a level number and inspects the segments, covers, ending, objects and log. The later
 * tests cover missing, broken, oversized and repeated input, where the maker must still leave a
 * usable result.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "engine/core/World.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/core/GameConstants.h"
#include "game/level/AbstractEndLevelController.h"
#include "game/level/LevelMaker.h"
#include "game/level/RoadSegmentController.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// An ending that records what the level maker handed it.
class RecordingEnding : public AbstractEndLevelController {
public:
    // Shows that the ending is given its data exactly once per build.
    int setUpCount = 0;
    void SetUpData(const StageData& stageData) override {
        ++setUpCount;
        // The base call stores the data, which GetStageData returns to the tests.
        AbstractEndLevelController::SetUpData(stageData);
    }
};

// A bare segment: root, a 10-unit surface and the four covers, no art.
engine::GameObject* BuildSegment(engine::Runtime& r, SegmentType type, const char* name) {
    engine::World& world = r.GetWorld();
    engine::GameObject* root = world.CreateGameObject(name);
    auto child = [&](const char* childName, glm::vec3 local) {
        engine::GameObject* go = world.CreateGameObject(childName);
        go->GetTransform().SetParent(&root->GetTransform(), false);
        // Set after parenting, so the position is relative to the segment's root and moves with
        // it.
        go->GetTransform().SetLocalPosition(local);
        return go;
    };
    RoadSegmentController::Parts parts;
    parts.segmentType = type;
    // The surface is centred on its own origin, so a 10-unit piece starting at the root sits at z
    // = 5.
    parts.middleSegment = child("Middle", {0, 0, 5});
    parts.frontCover = child("FrontCover", {0, 0, 10});
    parts.backCover = child("BackCover", {0, 0, 0});
    // Straight segments get no empty-road covers, so those getters return null for them and
    // callers must allow for it.
    if (type != SegmentType::straight) {
        parts.emptyRoadFrontCover = child("EmptyFrontCover", {0, 0, 10});
        parts.emptyRoadBackCover = child("EmptyBackCover", {0, 0, 0});
    }
    // The unscaled length; the surface's stretch is the wanted length divided by this.
    parts.segmentLength = 10.0f;
    root->AddComponent<RoadSegmentController>()->SetParts(parts);
    return root;
}

// Templates are registered and road entries written through this one mapping, so the two cannot
// drift apart.
const char* PathOf(SegmentType type) {
    switch (type) {
    case SegmentType::straight:
        return "Test/Straight";
    case SegmentType::leftHole:
        return "Test/LeftHole";
    case SegmentType::rightHole:
        return "Test/RightHole";
    }
    // Reached only for a value outside the enum; it keeps a return on every path.
    return "";
}

class LevelMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The assets folder and all templates must be in place before a test calls SetUp on the
        // maker, which looks up both by path.
        assets = level_test::ScratchAssets("level_maker_test");
        rt.GetResources().SetAssetsDirectory(assets);
        // The type is captured by value because the template runs later, long after this loop
        // variable is gone.
        for (SegmentType type : {SegmentType::straight, SegmentType::leftHole, SegmentType::rightHole})
            rt.GetResources().RegisterTemplate(
                PathOf(type), [type](engine::Runtime& r) { return BuildSegment(r, type, PathOf(type)); });
        rt.GetResources().RegisterTemplate("Endings/EndLevelBase", [](engine::Runtime& r) {
            engine::GameObject* go = r.GetWorld().CreateGameObject("EndLevelBase");
            go->AddComponent<RecordingEnding>();
            return go;
        });
        // The stage data names this object just "Marker"; the "LevelObjects/" prefix belongs to
        // the template path.
        rt.GetResources().RegisterTemplate("LevelObjects/Marker", [](engine::Runtime& r) {
            engine::GameObject* go = r.GetWorld().CreateGameObject("Marker");
            go->AddComponent<level_test::Marker>();
            return go;
        });
        maker = rt.GetWorld().CreateGameObject("LevelMaker")->AddComponent<LevelMaker>();
    }

    // The folder and file name must match the path the maker reads for that level, for example
    // LevelData2/StageData_Lv_7.json for level 7.
    void WriteLevel(int level, const StageData& data) {
        level_test::WriteFile(assets / "LevelData2" / ("StageData_Lv_" + std::to_string(level) + ".json"),
                              engine::WriteJsonText(data));
    }
    // Gives every test level the same ending, with the boss times 45 and 1.5, so a test states
    // only its road and objects.
    static StageData Level(std::vector<RoadSegment> segments, std::vector<StageObjectData> objects = {}) {
        StageData data;
        data.SetRoadSegments(std::move(segments));
        data.EndSegment = {"Endings/EndLevelBase", 45.0f, 1.5f};
        data.SaveStageObjectsData(objects);
        return data;
    }
    static RoadSegment Seg(SegmentType type, int length) { return {PathOf(type), length}; }

    fs::path assets;
    engine::Runtime rt;
    LevelMaker* maker = nullptr;
};

TEST_F(LevelMakerTest, SegmentsAreLaidEndToEndAndTheEndingFollowsTheLast) {
    WriteLevel(1, Level({Seg(SegmentType::straight, 20), Seg(SegmentType::straight, 30),
                         Seg(SegmentType::straight, 40)}));
    maker->SetUp(1);

    std::vector<RoadSegmentController*> segments = maker->GetSegmentControllers();
    ASSERT_EQ(segments.size(), 3u);
    // Each start is the sum of the lengths before it: 0, then 20, then 20 + 30 = 50. The ending
    // follows at 50 + 40 = 90.
    const float starts[] = {0, 20, 50};
    const float lengths[] = {20, 30, 40};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(segments[i], nullptr);
        EXPECT_EQ(segments[i]->GetTransform().Position(), glm::vec3(0, 0, starts[i])) << i;
        EXPECT_EQ(segments[i]->GetTransform().Parent(), &maker->GetTransform());
        engine::Transform& middle = segments[i]->GetMiddleSegment()->GetTransform();
        // A 30-unit segment stretches the 10-unit surface by 3 and moves its centre to 15, so that
        // it still begins at the segment's root.
        EXPECT_EQ(middle.LocalScale(), glm::vec3(1, 1, lengths[i] / 10.0f)) << i;
        EXPECT_EQ(middle.LocalPosition(), glm::vec3(0, 0, lengths[i] * 0.5f)) << i;
        EXPECT_EQ(segments[i]->GetFrontCover()->GetTransform().LocalPosition(), glm::vec3(0, 0, lengths[i]));
    }
    AbstractEndLevelController* ending = maker->GetEndLevel();
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->GetTransform().LocalPosition(), glm::vec3(0, 0, 90));
    EXPECT_EQ(ending->GetTransform().Parent(), &maker->GetTransform());
    // The cast is valid because the only ending template registered here creates a
    // RecordingEnding.
    EXPECT_EQ(static_cast<RecordingEnding*>(ending)->setUpCount, 1);
    EXPECT_EQ(ending->GetStageData(), maker->GetCurrentStageData());
    EXPECT_EQ(ending->GetStageData().EndSegment.BossSurviveTime, 45.0f);
    // The reported length is 10 less than the road's total: 90 - 10 = 80.
    EXPECT_FLOAT_EQ(maker->GetLevelLength(), 80.0f);
}

// Visibility of one segment's covers after the level is built.
struct Covers {
    bool front, back, emptyFront, emptyBack;
};

// One expected entry per road segment, in the same order.
struct CoverCase {
    const char* name;
    std::vector<SegmentType> road;
    std::vector<Covers> expected;
};

// A hole shows an empty-road cover at an open end of the road, a wall where its neighbour has
// another type, and nothing where the neighbour has the same type. For a left hole followed by a
// right hole, the first shows its front wall and empty back, the second its back wall and empty
// front. Straight segments show no walls here, since the hole beside them brings its own.
TEST_F(LevelMakerTest, CoversJoinNeighboursWithoutGapsOrDoubledWalls) {
    using enum SegmentType;
    const CoverCase cases[] = {
        {"one straight segment has both walls hidden", {straight}, {{false, false, false, false}}},
        {"one hole segment shows both empty-road covers", {leftHole}, {{false, false, true, true}}},
        {"two left holes join without a wall",
         {leftHole, leftHole},
         {{false, false, false, true}, {false, false, true, false}}},
        {"a left hole then a right hole shows the walls at their joint",
         {leftHole, rightHole},
         {{true, false, false, true}, {false, true, true, false}}},
        {"a hole between straight segments is walled at both ends",
         {straight, rightHole, straight},
         {{false, false, false, false}, {true, true, false, false}, {false, false, false, false}}},
    };
    // Every case gets its own level number and so its own file, while the same maker is rebuilt
    // each time.
    int level = 10;
    for (const CoverCase& c : cases) {
        std::vector<RoadSegment> road;
        for (SegmentType type : c.road)
            road.push_back(Seg(type, 25));
        WriteLevel(level, Level(road));
        maker->SetUp(level++);
        std::vector<RoadSegmentController*> segments = maker->GetSegmentControllers();
        ASSERT_EQ(segments.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < segments.size(); ++i) {
            // A missing cover counts as hidden, which lets straight segments go through the same
            // four checks.
            auto shown = [](engine::GameObject* go) { return go != nullptr && go->ActiveSelf(); };
            const Covers& want = c.expected[i];
            EXPECT_EQ(shown(segments[i]->GetFrontCover()), want.front) << c.name << ", segment " << i;
            EXPECT_EQ(shown(segments[i]->GetBackCover()), want.back) << c.name << ", segment " << i;
            EXPECT_EQ(shown(segments[i]->GetEmptyRoadFrontCover()), want.emptyFront)
                << c.name << ", segment " << i;
            EXPECT_EQ(shown(segments[i]->GetEmptyRoadBackCover()), want.emptyBack)
                << c.name << ", segment " << i;
        }
    }
}

// An entry that creates nothing still keeps its index, as null, and its length on the road.
// Segments after it therefore stay where the stage data puts them.
TEST_F(LevelMakerTest, EntryWithoutTemplateLeavesAGapThatItsNeighboursCloseOff) {
    WriteLevel(2, Level({Seg(SegmentType::straight, 20),
                         {"", 15},
                         Seg(SegmentType::straight, 20),
                         {"RoadSegments/Unknown", 5},
                         Seg(SegmentType::leftHole, 10)}));
    // Capturing starts before SetUp, since the error is logged during the build.
    engine::LogCapture log;
    maker->SetUp(2);
    std::vector<RoadSegmentController*> segments = maker->GetSegmentControllers();
    ASSERT_EQ(segments.size(), 5u);
    EXPECT_EQ(segments[1], nullptr);
    EXPECT_EQ(segments[3], nullptr);
    // The unknown template is named once; the empty entry is a gap by design.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("RoadSegments/Unknown"));

    // The 15-unit gap counts: 20 + 15 = 35. The next segment starts at 35 + 20 + 5 = 60 and the
    // ending at 60 + 10 = 70.
    EXPECT_EQ(segments[2]->GetTransform().Position().z, 35.0f);
    EXPECT_EQ(segments[4]->GetTransform().Position().z, 60.0f);
    // A gap acts as a neighbour without road, so the straight segments show walls towards it,
    // although they show none at the ends of the road.
    EXPECT_TRUE(segments[0]->GetFrontCover()->ActiveSelf());
    EXPECT_TRUE(segments[2]->GetBackCover()->ActiveSelf());
    EXPECT_TRUE(segments[2]->GetFrontCover()->ActiveSelf());
    // The hole treats the gap as an open end and shows its empty-road cover.
    EXPECT_TRUE(segments[4]->GetEmptyRoadBackCover()->ActiveSelf());
    EXPECT_EQ(maker->GetEndLevel()->GetTransform().LocalPosition().z, 70.0f);
    EXPECT_FLOAT_EQ(maker->GetLevelLength(), 60.0f);
}

// A level without a file is an expected case, so falling back to level 0 logs nothing.
TEST_F(LevelMakerTest, MissingLevelBuildsLevelZero) {
    WriteLevel(0, Level({Seg(SegmentType::straight, 40), Seg(SegmentType::rightHole, 30)}));
    engine::LogCapture log;
    maker->SetUp(55);
    EXPECT_TRUE(log.Lines().empty());
    // The built id reports the level actually used, 0, and not the requested 55.
    EXPECT_EQ(maker->GetBuiltStageID(), 0);
    ASSERT_EQ(maker->GetSegmentControllers().size(), 2u);
    EXPECT_EQ(maker->GetSegmentControllers()[1]->GetSegmentType(), SegmentType::rightHole);
    EXPECT_FLOAT_EQ(maker->GetLevelLength(), 60.0f);
}

TEST_F(LevelMakerTest, MalformedLevelLogsOneErrorAndBuildsLevelZero) {
    WriteLevel(0, Level({Seg(SegmentType::straight, 40)}));
    // The text stops inside the array, so the file exists but cannot be parsed. Unlike a missing
    // file, this is reported, and level 0 is still built.
    level_test::WriteFile(assets / "LevelData2" / "StageData_Lv_3.json", R"({"_roadSegments": [)");
    engine::LogCapture log;
    maker->SetUp(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("StageData_Lv_3"));
    EXPECT_EQ(maker->GetBuiltStageID(), 0);
    EXPECT_FLOAT_EQ(maker->GetLevelLength(), 30.0f);
}

// Here the fallback level is missing as well. The maker must leave no segments and a null ending,
// which callers have to check for.
TEST_F(LevelMakerTest, NoStageDataAtAllBuildsAnEmptyLevelWithOneError) {
    engine::LogCapture log;
    maker->SetUp(4);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(maker->GetSegmentControllers().empty());
    EXPECT_EQ(maker->GetEndLevel(), nullptr);
    // An empty road has length 0, and the usual 10 is still subtracted.
    EXPECT_FLOAT_EQ(maker->GetLevelLength(), -10.0f);
}

TEST_F(LevelMakerTest, TrackObjectsAreCreatedAtTheSceneRootSkippingUnknownOnes) {
    WriteLevel(
        6, Level({Seg(SegmentType::straight, 50)}, {{"Marker", R"({"Postion":{"x":2.0,"y":0.0,"z":12.0}})"},
                                                    {"NotMadeYet", "{}"},
                                                    {"Marker", R"({"Label":"second"})"}}));
    engine::LogCapture log;
    maker->SetUp(6);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // The left-out kind is named once, with the file it came from.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("'NotMadeYet'"));
    EXPECT_TRUE(log.Contains("StageData_Lv_6"));
    std::vector<engine::GameObject*> objects = maker->GetStageObjects();
    // Skipped entries leave no null behind, unlike road segments, so objects[1] comes from the
    // third entry of the list.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->GetTransform().Parent(), nullptr);
    EXPECT_EQ(objects[0]->GetTransform().Position(), glm::vec3(2, 0, 12));
    auto* second = objects[1]->GetComponent<level_test::Marker>();
    EXPECT_EQ(second->record.Label, "second");
    EXPECT_EQ(second->record.Size, 2.0f); // the record's default
    // The record has to be imported before the component starts, so that its start code sees the
    // level's values.
    EXPECT_FALSE(second->startedBeforeImport);
}

TEST_F(LevelMakerTest, ATrackObjectListPastTheBoundIsCutWithOneError) {
    // Three entries past the limit: the list is cut to the limit, with one error for the whole cut
    // and not one per entry.
    std::vector<StageObjectData> many(LevelMaker::MAX_STAGE_OBJECTS + 3, StageObjectData{"Marker", "{}"});
    WriteLevel(6, Level({Seg(SegmentType::straight, 50)}, many));
    engine::LogCapture log;
    maker->SetUp(6);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("StageData_Lv_6"));
    EXPECT_EQ(maker->GetStageObjects().size(), LevelMaker::MAX_STAGE_OBJECTS);
}

TEST_F(LevelMakerTest, SettingUpAgainReplacesTheBuiltLevel) {
    WriteLevel(7,
               Level({Seg(SegmentType::straight, 20), Seg(SegmentType::straight, 20)}, {{"Marker", "{}"}}));
    maker->SetUp(7);
    maker->SetUp(7);
    // A frame runs before counting so that objects discarded by the second SetUp have had time to
    // leave the world.
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(maker->GetLevelLength(), 30.0f);
    // Counts across the whole world, because the maker's own lists would not show objects left
    // over from the first build.
    EXPECT_EQ(rt.GetWorld().FindObjectsOfType<RoadSegmentController>().size(), 2u);
    EXPECT_EQ(rt.GetWorld().FindObjectsOfType<AbstractEndLevelController>().size(), 1u);
    EXPECT_EQ(rt.GetWorld().FindObjectsOfType<level_test::Marker>().size(), 1u);
}

} // namespace
