// The stage data checks name the file, the object and the reason for each kind of bad level,
// stay quiet on a sound one, and find nothing wrong with the authored levels.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../level/LevelTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/GameBoot.h"
#include "game/checker/LevelLint.h"
#include "game/content/GameContent.h"
#include "game/core/GameConstants.h"

namespace {

// Writes small stage files as JSON text and checks what the level lint reports about them. Level
// joins a fixed first stretch of road with a test's own segments, ending and objects, and
// WriteLevel saves the text in a scratch assets folder under the name the lint looks for. A level
// therefore has to be written before it is checked. The last test leaves the scratch folder aside
// and runs the same checks over the authored levels.
constexpr const char* ROAD = R"("_roadSegments":[{"Segment":"RoadSegments/Straight","Length":60},)";
constexpr const char* GATE = R"({"ObjectID":"MultiplierGate","ObjectData":{"Position":{"x":-3,"y":0,"z":25},"Value":10}})";

// Object and reason are looked for as parts of the finding's texts, so an empty object matches
// whatever the finding names.
struct BadLevel {
    const char* name;
    std::string text;
    const char* object; // fragment of the finding's object ("" for the level as a whole)
    const char* reason; // fragment of its reason
};

class LevelLintTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameContent(rt);
        assets = level_test::ScratchAssets("level_lint_test");
        // From here on the runtime sees only the scratch folder, so a level exists only if the
        // test has written it.
        rt.GetResources().SetAssetsDirectory(assets);
    }
    void WriteLevel(int level, const std::string& text) {
        level_test::WriteFile(assets / "LevelData2" / ("StageData_Lv_" + std::to_string(level) + ".json"), text);
    }
    std::filesystem::path assets;
    engine::Runtime rt{game::GameRuntimeOptions()};
};

// The fixed start ends in a comma inside the open segment array, so the tail must hold at least
// one segment; the array is closed here. With a tail of one 100 long segment the road runs from z
// 0 to 160, and the ending follows.
std::string Level(const std::string& segmentsTail, const std::string& ending, const std::string& objects) {
    return std::string("{") + ROAD + segmentsTail + R"(],"EndSegment":{"Segment":")" + ending +
           R"("},"stageObjectsDataList":[)" + objects + "]}";
}

TEST_F(LevelLintTest, EachKindOfBadLevelIsNamedWithItsFileObjectAndReason) {
    const std::string straight = R"({"Segment":"RoadSegments/Straight","Length":100})";
    // Each text may hold only one thing wrong, as the loop below accepts exactly one finding. A
    // gap of 10 after the first 60 lies from z 60 to 70: the bar at 65 hangs over it, while the
    // jump pad at 59 carries the crowd across and so prevents a second finding. The drawbridge at
    // 60 with its button 15 further on puts the button at 75, behind the gap it should open. The
    // gate's place is keyed "Position" and that of the other objects "Postion", so a new case has
    // to copy the spelling of its kind.
    const BadLevel cases[] = {
        {"malformed text", R"({"_roadSegments":[{"Segment":"RoadSegments/Straight","Length":60},)", "", "malformed"},
        {"unknown identifier", Level(straight, "Endings/EndLevelStair", std::string(GATE) + R"(,{"ObjectID":"Obstacle_Saw","ObjectData":{}})"),
         "object 1 (Obstacle_Saw)", "unknown identifier 'Obstacle_Saw'"},
        {"object beside the road",
         Level(straight, "Endings/EndLevelStair", R"({"ObjectID":"EnemyGroup","ObjectData":{"Postion":{"x":9,"y":0,"z":80}}})"),
         "object 0 (EnemyGroup)", "off the road at x 9, z 80"},
        {"object past the ending",
         Level(straight, "Endings/EndLevelStair", R"({"ObjectID":"MultiplierGate","ObjectData":{"Position":{"x":0,"y":0,"z":400}}})"),
         "object 0 (MultiplierGate)", "off the road"},
        {"object over a gap",
         Level(R"({"Segment":"","Length":10},)" + straight, "Endings/EndLevelStair",
               R"({"ObjectID":"JumpPad","ObjectData":{"Postion":{"x":0,"y":0,"z":59}}},)"
               R"({"ObjectID":"Obstacle_SpinBar","ObjectData":{"Postion":{"x":0,"y":0,"z":65}}})"),
         "object 1 (Obstacle_SpinBar)", "stands over the gap"},
        {"gap nothing crosses", Level(R"({"Segment":"","Length":10},)" + straight, "Endings/EndLevelStair", GATE),
         "road from z 60 to 70", "ending unreachable"},
        {"unknown ending", Level(straight, "Endings/EndLevelCastle", GATE), "ending", "unknown ending 'Endings/EndLevelCastle'"},
        {"road ending in a gap", Level(R"({"Segment":"","Length":10})", "Endings/EndLevelStair", GATE), "road segment 1",
         "ending unreachable"},
        {"drawbridge button beyond the bridge",
         Level(R"({"Segment":"","Length":10},)" + straight, "Endings/EndLevelStair",
               R"({"ObjectID":"OpenableBridge","ObjectData":{"Postion":{"x":0,"y":0,"z":60},"ButtonLocalPostion":{"x":0,"y":0,"z":15}}})"),
         "object 0 (OpenableBridge)", "its button at x 0, z 75 is not on the road before the bridge"},
        {"record that is not an object",
         Level(straight, "Endings/EndLevelStair", R"({"ObjectID":"MultiplierGate","ObjectData":"[1,2]"})"),
         "object 0 (MultiplierGate)", "not a JSON object"},
    };
    for (const BadLevel& c : cases) {
        // Every case overwrites the same level 5, so nothing of the case before is left.
        WriteLevel(5, c.text);
        const std::vector<game::LevelProblem> problems = game::LevelLint::CheckLevel(rt.GetResources(), 5);
        // Gathers all findings for the failure message, so that a wrong count also shows what was
        // found.
        std::string all;
        for (const auto& p : problems)
            all += "\n  " + p.object + ": " + p.reason;
        // Has to stop the test on a wrong count, because the lines below read the first finding.
        ASSERT_EQ(problems.size(), 1u) << c.name << ":" << all;
        EXPECT_NE(problems[0].file.find("StageData_Lv_5.json"), std::string::npos) << c.name << ": " << problems[0].file;
        EXPECT_NE(problems[0].object.find(c.object), std::string::npos) << c.name << ": " << problems[0].object;
        EXPECT_NE(problems[0].reason.find(c.reason), std::string::npos) << c.name << ": " << problems[0].reason;
    }
}

TEST_F(LevelLintTest, ASoundLevelWithCrossedGapsHasNoFinding) {
    // The road is 60 long, then a gap to 70, a segment to 110, a gap to 120 and a last segment to
    // 180. The two bridges stand at 60 and 110, where the gaps begin. The drawbridge gives no
    // button position, and that alone is no finding.
    WriteLevel(4, Level(R"({"Segment":"","Length":10},{"Segment":"RoadSegments/LeftHole","Length":40},)"
                        R"({"Segment":"","Length":10},{"Segment":"RoadSegments/Straight","Length":60})",
                        "Endings/EndLevelBoss",
                        std::string(GATE) + R"(,{"ObjectID":"OpenableBridge","ObjectData":{"Postion":{"x":0,"y":0,"z":60}}},)"
                                            R"({"ObjectID":"Bridge","ObjectData":{"Postion":{"x":0,"y":0,"z":110}}})"));
    EXPECT_TRUE(game::LevelLint::CheckLevel(rt.GetResources(), 4).empty());
}

TEST_F(LevelLintTest, AMissingLevelIsAFinding) {
    // Level 39 was never written to the scratch folder; the lint must report that and not pass it
    // as a level without problems.
    const auto problems = game::LevelLint::CheckLevel(rt.GetResources(), 39);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].reason.find("no stage data"), std::string::npos);
}

TEST(AuthoredLevels, EveryAuthoredLevelPassesTheStageDataChecks) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    game::RegisterGameContent(rt);
    // The range includes level 0 and the last level. A failure added here does not end the test,
    // so one run lists the problems of all levels.
    for (int level = 0; level <= game::GameConstants::MAX_LEVEL; ++level)
        for (const game::LevelProblem& p : game::LevelLint::CheckLevel(rt.GetResources(), level))
            ADD_FAILURE() << p.file << ": " << p.object << ": " << p.reason;
}

} // namespace
