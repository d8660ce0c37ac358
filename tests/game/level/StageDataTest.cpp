/*
 * Writes level files into a scratch assets folder and reads them back, either through
 * ReadStageData, which answers with a result code, or through LoadStageData, which also reports
 * the level it really built. The fixture points a new runtime's resources at that folder, so a
 * test writes its files first and loads afterwards. The loader's three outcomes run through these
 * tests: the level asked for, level 0 as the fallback, and -1 with an empty StageData when level 0
 * fails too. LogCapture tells a missing level, which falls back in silence, from a malformed one,
 * which costs one error. The last test needs no runtime and checks how StageData keeps its object
 * list.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "LevelTestSupport.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/core/GameConstants.h"
#include "game/level/StageData.h"
#include "game/level/StageDataLoader.h"

using namespace game;
using level_test::WriteFile;
namespace fs = std::filesystem;

namespace {

// Each length becomes one straight segment in the given order, so MakeLevel({20, 30}) has two
// segments. The rest is fixed, so two calls with the same lengths compare equal; the fallback
// tests use that to recognise level 0 by its whole content.
StageData MakeLevel(std::vector<int> lengths, std::string ending = "Endings/EndLevelBase") {
    StageData data;
    std::vector<RoadSegment> segments;
    for (int length : lengths)
        segments.push_back({"RoadSegments/Straight", length});
    data.SetRoadSegments(segments);
    data.EndSegment = {std::move(ending), 30.0f, 2.5f};
    return data;
}

class StageDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to be set before a test loads, since loads name their files relative to
        // it.
        assets = level_test::ScratchAssets("stage_data_test");
        rt.GetResources().SetAssetsDirectory(assets);
    }

    // Goes through the engine's own JSON writer, whereas WriteRaw stores the text exactly as
    // given, which is what lets a test write a broken file.
    void WriteLevel(int level, const StageData& data) { WriteRaw(level, engine::WriteJsonText(data)); }
    void WriteRaw(int level, const std::string& text) {
        // The number carries no padding and the name ends in .json, while the tests ask for the
        // path without that ending: level 4 is read as LevelData2/StageData_Lv_4.
        WriteFile(assets / "LevelData2" / ("StageData_Lv_" + std::to_string(level) + ".json"), text);
    }

    fs::path assets;
    engine::Runtime rt;
};

TEST_F(StageDataTest, FileKeepsSegmentsEndingAndObjectPairsAsTexts) {
    StageData data = MakeLevel({20, 30});
    // The first record holds quotes of its own, which the writer must escape and the reader
    // restore; the second is the smallest record there is.
    data.stageObjectsDataList = {{"Gate_Add", R"({"Position":{"x":1.0,"y":0.0,"z":12.0},"Value":5.0})"},
                                 {"Obstacle_Saw", "{}"}};
    WriteLevel(4, data);

    StageData read;
    ASSERT_EQ(ReadStageData(rt.GetResources(), "LevelData2/StageData_Lv_4", read),
              StageDataReadResult::Loaded);
    EXPECT_EQ(read, data);
    // The object record is carried as a text inside a JSON string, untouched.
    EXPECT_EQ(read.GetStageObjectsData()[0].ObjectData,
              R"({"Position":{"x":1.0,"y":0.0,"z":12.0},"Value":5.0})");

    // The round trip alone would still pass if writer and reader agreed on a wrong key, so the
    // written text is parsed separately to pin the key names and the kinds of value.
    engine::Json file = engine::Json::parse(engine::WriteJsonText(data));
    EXPECT_TRUE(file["stageObjectsDataList"][0]["ObjectData"].is_string());
    EXPECT_EQ(file["_roadSegments"][1]["Length"], 30);
    EXPECT_EQ(file["EndSegment"]["Segment"], "Endings/EndLevelBase");
}

// Hand-written levels give each record inline, one object a line; the object still imports the
// same compact text an authoring tool would have stored.
TEST_F(StageDataTest, AnInlineObjectRecordReadsAsItsCompactText) {
    WriteRaw(3, R"({"_roadSegments":[{"Segment":"RoadSegments/Straight","Length":20}],
        "stageObjectsDataList":[
            {"ObjectID":"Gate_Add", "ObjectData":{"Position":{"x":1.0,"y":0,"z":12}, "Value":5}},
            {"ObjectID":"Obstacle_Saw", "ObjectData":"{\"Scale\":{\"x\":2.0}}"}]})");
    StageData read;
    ASSERT_EQ(ReadStageData(rt.GetResources(), "LevelData2/StageData_Lv_3", read), StageDataReadResult::Loaded);
    ASSERT_EQ(read.GetStageObjectsData().size(), 2u);
    // Only the spacing goes: 1.0 stays 1.0 and 0 stays 0, so numbers keep the form the file gave
    // them. The second entry was already a string and merely loses its escapes.
    EXPECT_EQ(read.GetStageObjectsData()[0].ObjectData, R"({"Position":{"x":1.0,"y":0,"z":12},"Value":5})");
    EXPECT_EQ(read.GetStageObjectsData()[1].ObjectData, R"({"Scale":{"x":2.0}})");
}

TEST_F(StageDataTest, MembersTheFileOmitsKeepDefaultsAndUnknownOnesAreIgnored) {
    // Segment, the ending and the object list are left out, and Editor is a member StageData does
    // not have.
    WriteRaw(2, R"({"_roadSegments":[{"Length":15}],"Editor":{"camera":3}})");
    StageData read;
    engine::LogCapture log;
    ASSERT_EQ(ReadStageData(rt.GetResources(), "LevelData2/StageData_Lv_2", read),
              StageDataReadResult::Loaded);
    ASSERT_EQ(read.GetRoadSegments().size(), 1u);
    EXPECT_EQ(read.GetRoadSegments()[0].Segment, "");
    EXPECT_EQ(read.GetRoadSegments()[0].Length, 15);
    EXPECT_EQ(read.EndSegment, EndLevelSegment{});
    EXPECT_TRUE(read.GetStageObjectsData().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(StageDataTest, LevelNumberIsAppendedInDecimalWithoutPadding) {
    // The segment length tells which file was read: 5 would reveal a fall back to level 0, and 7
    // against 70 shows that the whole number went into the name.
    WriteLevel(0, MakeLevel({5}));
    WriteLevel(7, MakeLevel({7}));
    WriteRaw(70, engine::WriteJsonText(MakeLevel({70})));
    EXPECT_EQ(StageDataPath(7), "LevelData2/StageData_Lv_7");
    // -2 is neither a level nor the loader's -1, so a result that was not written at all fails the
    // check.
    int built = -2;
    StageData data = LoadStageData(rt.GetResources(), 7, &built);
    EXPECT_EQ(built, 7);
    EXPECT_EQ(data.GetRoadSegments()[0].Length, 7);
    data = LoadStageData(rt.GetResources(), 70, &built);
    EXPECT_EQ(data.GetRoadSegments()[0].Length, 70);
}

TEST_F(StageDataTest, PrefixIsReadWhenTheLevelIsLoaded) {
    WriteFile(assets / "Alt" / "Lv_3.json", engine::WriteJsonText(MakeLevel({33})));
    // Set after the runtime was built, so a prefix copied at start-up would miss it. With level 3
    // the path becomes Alt/Lv_3, the file written above.
    GameConstants::STAGEDATA_PATH() = "Alt/Lv_";
    int built = -2;
    StageData data = LoadStageData(rt.GetResources(), 3, &built);
    EXPECT_EQ(built, 3);
    EXPECT_EQ(data.GetRoadSegments()[0].Length, 33);
}

TEST_F(StageDataTest, MissingLevelFallsBackToLevelZeroWithoutAMessage) {
    WriteLevel(0, MakeLevel({10, 10}));
    engine::LogCapture log;
    int built = -2;
    StageData data = LoadStageData(rt.GetResources(), 12, &built);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(data, MakeLevel({10, 10}));
    // Lines of every severity count here, so even a warning would fail.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StageDataTest, MissingLevelZeroTooLogsOneErrorAndGivesAnEmptyLevel) {
    // Asked for 12, the loader tries 12 and then 0; asked for 0, the level and its fallback are
    // the same file. Both must end in a single error, and it names level 0.
    for (int asked : {12, 0}) {
        engine::LogCapture log;
        int built = -2;
        StageData data = LoadStageData(rt.GetResources(), asked, &built);
        EXPECT_EQ(built, -1) << asked;
        EXPECT_EQ(data, StageData{}) << asked;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << asked;
        EXPECT_TRUE(log.Contains("LevelData2/StageData_Lv_0")) << asked;
    }
}

// One broken level text. The name only labels failed checks, so that a failure inside the loop can
// be traced to its case.
struct MalformedCase {
    const char* name;
    const char* text;
    const char* reason; // a fragment of the logged reason
};

TEST_F(StageDataTest, MalformedLevelLogsOneErrorNamingTheFileAndFallsBackToLevelZero) {
    // The cases fail at successive depths: text that does not parse, a root of the wrong kind,
    // members of the wrong kind, and last a length that is a proper integer but below zero.
    const MalformedCase cases[] = {
        {"not JSON", R"({"_roadSegments":[{"Segment":"RoadSegments/Straight","Length":20},)", "parse"},
        {"array root", R"([{"Segment":"RoadSegments/Straight","Length":20}])", "array"},
        {"segment list of the wrong kind", R"({"_roadSegments":"RoadSegments/Straight"})", "_roadSegments"},
        {"length of the wrong kind",
         R"({"_roadSegments":[{"Segment":"RoadSegments/Straight","Length":"20"}]})", "_roadSegments"},
        {"object data neither a text nor a record",
         R"({"stageObjectsDataList":[{"ObjectID":"Gate","ObjectData":2}]})",
         "stageObjectsDataList"},
        {"negative length", R"({"_roadSegments":[{"Segment":"RoadSegments/Straight","Length":-20}]})",
         "negative"},
    };
    WriteLevel(0, MakeLevel({10, 10}));
    for (const MalformedCase& c : cases) {
        // The same file is overwritten on each pass with one runtime, so the loader has to read it
        // anew; text kept from the pass before would give the wrong reason.
        WriteRaw(5, c.text);
        engine::LogCapture log;
        int built = -2;
        StageData data = LoadStageData(rt.GetResources(), 5, &built);
        EXPECT_EQ(built, 0) << c.name;
        EXPECT_EQ(data, MakeLevel({10, 10})) << c.name;
        const std::vector<engine::LogCapture::Line> lines = log.Lines();
        // Stops the test on any other count, because the next line reads the first entry.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        const std::string& line = lines[0].message;
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << c.name;
        // The message must hold both the path that was asked for and, checked next, the file name
        // with its ending.
        EXPECT_NE(line.find("LevelData2/StageData_Lv_5"), std::string::npos) << line;
        EXPECT_NE(line.find("StageData_Lv_5.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << c.name << ": " << line;
    }
}

// A level's name taken by a folder or a pipe is a broken level, said in one error naming the
// file; the pipe is never opened (which would wait for a writer for ever).
TEST_F(StageDataTest, ALevelThatIsAFolderOrAPipeLogsOneErrorAndFallsBackToLevelZero) {
    WriteLevel(0, MakeLevel({10, 10}));
    const fs::path folder = assets / "LevelData2" / "StageData_Lv_5.json";
    const fs::path pipe = assets / "LevelData2" / "StageData_Lv_6.json";
    fs::create_directories(folder);
    // mkfifo fails when the name already exists, so a pipe left by a run that stopped early is
    // removed first.
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        int level;
        const char* reason;
    } cases[] = {{5, "folder"}, {6, "not a regular file"}};
    for (const auto& c : cases) {
        engine::LogCapture log;
        int built = -2;
        StageData data = LoadStageData(rt.GetResources(), c.level, &built);
        EXPECT_EQ(built, 0) << c.level;
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u) << c.level;
        const std::string line = log.Lines()[0].message;
        EXPECT_NE(line.find("StageData_Lv_" + std::to_string(c.level) + ".json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    fs::remove_all(folder);
    fs::remove(pipe);
}

TEST_F(StageDataTest, MalformedLevelZeroGivesOneErrorAndAnEmptyLevel) {
    // Level 0 has no further fallback, so the loader ends at -1 after one message instead of
    // reporting the same file twice.
    WriteRaw(0, "{ nope");
    engine::LogCapture log;
    int built = -2;
    StageData data = LoadStageData(rt.GetResources(), 0, &built);
    EXPECT_EQ(built, -1);
    EXPECT_EQ(data, StageData{});
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(StageDataSave, SaveStageObjectsDataCopiesTheEntries) {
    StageData data;
    // Gives the next save something to replace: were entries appended, "Old" would still be in the
    // list.
    data.SaveStageObjectsData({{"Old", "{}"}});
    std::vector<StageObjectData> list = {{"Gate_Add", R"({"Value":5.0})"}, {"Saw", "{}"}};
    data.SaveStageObjectsData(list);
    // Changes the caller's list after the save; neither the new name nor the extra entry may reach
    // the stored copy.
    list[0].ObjectID = "Changed";
    list.push_back({"Later", "{}"});

    const std::vector<StageObjectData> expected = {{"Gate_Add", R"({"Value":5.0})"}, {"Saw", "{}"}};
    EXPECT_EQ(data.GetStageObjectsData(), expected);

    // Saving the stored list onto itself keeps it.
    data.SaveStageObjectsData(data.GetStageObjectsData());
    EXPECT_EQ(data.GetStageObjectsData(), expected);
    // An empty list is a valid save and clears what was stored.
    data.SaveStageObjectsData({});
    EXPECT_TRUE(data.GetStageObjectsData().empty());
}

} // namespace
