// The level checker on the authored levels: the good bot wins every one without an error, the
// careless bot loses the ones built to punish running down the middle, and crowdrun's own
// --check-levels writes a report and a picture that say the same.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/LevelCheckPlot.h"
#include "app/LevelChecker.h"
#include "engine/image/Image.h"
#include "engine/image/PngFile.h"
#include "engine/json/JsonRecord.h"
#include "game/core/GameConstants.h"

namespace fs = std::filesystem;

namespace {

// Levels whose road a crowd held in the middle does not survive: a crusher across the middle
// (6), a drawbridge button off to one side (7, 20, 31, 35, 38), a middle gate that takes stickmen
// before a fight sized for the better gates, and the stage ends of the later themes.
const std::set<int> CARELESS_LOSES = {6, 7, 17, 20, 21, 24, 25, 27, 28, 30, 31, 32, 33, 34, 35, 36, 38, 39, 40};

// Flattens a result into one line per entry for failure messages: level problems as "object:
// reason" first, then each bot's errors under that bot's name, good before careless. A result with
// no problems and no errors gives an empty string.
std::string ProblemsText(const app::LevelCheckResult& r) {
    std::string text;
    for (const auto& p : r.problems)
        text += p.object + ": " + p.reason + "\n";
    for (const auto* run : {&r.good, &r.careless})
        for (const auto& e : run->errors)
            text += run->bot + ": " + e + "\n";
    return text;
}

// The parameter is the level number itself, which the test body hands straight to CheckLevel.
class EveryLevelChecked : public ::testing::TestWithParam<int> {};

// One case per level, so ctest plays them side by side.
TEST_P(EveryLevelChecked, TheGoodBotWinsAndNothingGoesWrong) {
    const int level = GetParam();
    const app::LevelCheckResult r = app::LevelChecker::CheckLevel(level);
    // These are EXPECTs and not ASSERTs, so one run of a level reports everything that is wrong
    // with it at once.
    EXPECT_TRUE(r.problems.empty()) << ProblemsText(r);
    EXPECT_TRUE(r.good.won) << "lowest " << r.good.lowest << " at z " << r.good.lowestZ << " after "
                            << r.good.lowestAfter;
    EXPECT_TRUE(r.good.errors.empty()) << ProblemsText(r);
    // Losing is an accepted outcome for the careless bot, so what is required here is that its run
    // came to an end, whichever way it went.
    EXPECT_TRUE(r.careless.ended);
    EXPECT_TRUE(r.careless.errors.empty()) << ProblemsText(r);
    EXPECT_GT(r.good.survivors, 0);
    EXPECT_GT(r.good.multiplier, 0.0f);
    EXPECT_GT(r.good.reward, 0.0f);
    // Checks both directions, because count() is 0 or 1: level 7 is in the set, so a careless win
    // there fails, and level 8 is not, so a careless loss there fails. Retuning a level so that
    // its careless outcome flips means editing CARELESS_LOSES too.
    EXPECT_EQ(r.careless.won, CARELESS_LOSES.count(level) == 0)
        << "careless bot: lowest " << r.careless.lowest << " at z " << r.careless.lowestZ << " after "
        << r.careless.lowestAfter;
    // RecordProperty puts these values into the test's XML or JSON result, so they can be read
    // there even when the case passes.
    RecordProperty("good_survivors", r.good.survivors);
    RecordProperty("careless", r.careless.won ? "won" : "lost");
}

// Range leaves out its end value, hence the + 1 to include MAX_LEVEL. The lambda names cases by
// level, such as Level7, so a single level can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Authored, EveryLevelChecked, ::testing::Range(0, game::GameConstants::MAX_LEVEL + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// The curve a player feels: the teaching levels forgive a careless run, every stage from the
// fourth theme on ends on a level that does not, and a careless player still wins some late ones.
TEST(LevelCheckerCurve, CarelessRunsFailMoreOftenAsTheLevelsGoOn) {
    // No level is played here: the test reads only CARELESS_LOSES, which the per-level cases tie
    // to real runs. As the set stands, early is 4 (6, 7, 17, 20) and late is 15.
    int early = 0, late = 0;
    for (int level : CARELESS_LOSES)
        (level <= 20 ? early : late) += 1;
    EXPECT_LT(early, 5);
    EXPECT_GT(late, early);
    EXPECT_LT(late, 20) << "some late levels stay winnable without looking ahead";
    // Visits 24, 27, 30, 33, 36 and 39, each of which must be in the set.
    for (int stageEnd = 24; stageEnd <= 39; stageEnd += 3)
        EXPECT_EQ(CARELESS_LOSES.count(stageEnd), 1u) << stageEnd;
    EXPECT_EQ(CARELESS_LOSES.count(0) + CARELESS_LOSES.count(1) + CARELESS_LOSES.count(2) + CARELESS_LOSES.count(3), 0u);
}

// Builds a finished result by hand, so the report and plot tests need not play a level. A lost run
// gets zero survivors, multiplier and reward, while the lowest-count values stay the same whether
// the run is won or lost.
app::LevelCheckResult Made(int level, bool goodWon, bool carelessWon) {
    app::LevelCheckResult r;
    r.level = level;
    // The run is filled by position, so these values must follow the order in which its fields are
    // declared; reordering the fields there could silently shift numbers into the wrong place.
    r.good = {"good", true, goodWon, goodWon ? 120 : 0, goodWon ? 3.0f : 0.0f, goodWon ? 400.0f : 0.0f, 18, 64.0f,
              "EnemyGroup", 31.5f, {}};
    r.careless = {"careless", true, carelessWon, carelessWon ? 40 : 0, carelessWon ? 1.2f : 0.0f,
                  carelessWon ? 48.0f : 0.0f, 0, 90.0f, "MultiplierGate", 12.0f, {}};
    return r;
}

TEST(LevelCheckerReport, TableAndJsonCarryEveryColumnAndFlagAFailingLevel) {
    std::vector<app::LevelCheckResult> results = {Made(7, true, true), Made(8, false, false)};
    // Level 8 gets both a level problem and a bot error, so the checks below can tell the two
    // lists apart in the output. Level 7 stays without either and must pass.
    results[1].problems.push_back({"StageData_Lv_8.json", "object 3 (Saw)", "unknown identifier 'Saw'"});
    results[1].good.errors.push_back("Multiplier gate 'MultiplierGate': factor 99 is outside 0 to 10");

    const std::string table = app::LevelChecker::TableText(results);
    EXPECT_NE(table.find("won"), std::string::npos);
    EXPECT_NE(table.find("x3.0"), std::string::npos);
    EXPECT_NE(table.find("FAIL object 3 (Saw): unknown identifier 'Saw'"), std::string::npos) << table;
    // Made gave level 7 two wins and level 8 two losses, hence 1 of 2 for each bot. The wording
    // for a single failing level is singular.
    EXPECT_NE(table.find("good bot won 1 of 2, careless bot won 1 of 2; 1 level fails"), std::string::npos) << table;

    engine::Json json = engine::Json::parse(app::LevelChecker::JsonText(results, 2.5));
    // Fatal on a mismatch, since the lines below index both entries.
    ASSERT_EQ(json["levels"].size(), 2u);
    const auto& seven = json["levels"][0];
    EXPECT_EQ(seven["level"], 7);
    EXPECT_EQ(seven["passes"], true);
    EXPECT_EQ(seven["good"]["survivors"], 120);
    EXPECT_EQ(seven["good"]["lowest"]["count"], 18);
    EXPECT_EQ(seven["good"]["lowest"]["after"], "EnemyGroup");
    EXPECT_FLOAT_EQ(seven["careless"]["reward"].get<float>(), 48.0f);
    const auto& eight = json["levels"][1];
    EXPECT_EQ(eight["passes"], false);
    EXPECT_EQ(eight["problems"][0]["object"], "object 3 (Saw)");
    EXPECT_EQ(eight["good"]["errors"].size(), 1u);
    EXPECT_EQ(json["summary"]["failing"], 1);
}

TEST(LevelCheckerPlot, ThePictureShowsBothCurvesAndTheSvgTheSameMarks) {
    std::vector<app::LevelCheckResult> results;
    // The careless bot loses levels 4 and 8 of the nine, which gives the picture lost levels to
    // mark with red crosses.
    for (int level = 1; level <= 9; ++level)
        results.push_back(Made(level, true, level % 4 != 0));
    const engine::Image img = app::LevelCheckPlot::Draw(results);
    ASSERT_EQ(img.Width(), app::LevelCheckPlot::WIDTH);
    int blue = 0, orange = 0, red = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const engine::Color c = img.GetPixel(x, y);
            // Each comparison adds 0 or 1 per pixel. The green ranges of orange (0.4 to 0.6) and
            // red (below 0.2) do not meet, so no pixel counts for both. The careless colour
            // #ed801a is about 0.93, 0.50, 0.10 and lands in orange.
            blue += c.b > 0.7f && c.r < 0.3f;
            orange += c.r > 0.85f && c.g > 0.4f && c.g < 0.6f && c.b < 0.2f;
            red += c.r > 0.75f && c.g < 0.2f && c.b < 0.2f;
        }
    EXPECT_GT(blue, 500) << "the good bot's curve";
    EXPECT_GT(orange, 500) << "the careless bot's curve";
    EXPECT_GT(red, 50) << "the lost levels' crosses";
    const std::string svg = app::LevelCheckPlot::Svg(results);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("survivors at the ending"), std::string::npos);
    EXPECT_NE(svg.find("#ed801a"), std::string::npos) << "the careless colour";
}

// One command line without the program name, and what parsing it should give. from and to are
// compared only when ok is true, so refused cases just hold zeros.
struct RangeCase {
    std::vector<const char*> args;
    bool ok;
    int from, to;
};

TEST(LevelCheckerCommandLine, RangesAreReadAndBadOnesRefused) {
    // A missing range means every level, also when another option follows directly, and a single
    // number becomes a range of one. Refused are a reversed range, an end past the last level,
    // text, a negative start, and --report without --check-levels. The 40 and 41 are literals, so
    // a change in the number of levels has to be made here as well.
    const RangeCase cases[] = {
        {{"--check-levels"}, true, 0, 40},
        {{"--check-levels", "7"}, true, 7, 7},
        {{"--check-levels", "3..12", "--report", "r.json"}, true, 3, 12},
        {{"--check-levels", "--plot", "p.png"}, true, 0, 40},
        {{"--check-levels", "12..3"}, false, 0, 0},
        {{"--check-levels", "0..41"}, false, 0, 0},
        {{"--check-levels", "a..b"}, false, 0, 0},
        {{"--check-levels", "-1..3"}, false, 0, 0},
        {{"--report", "r.json"}, false, 0, 0},
    };
    for (const RangeCase& c : cases) {
        // The parser takes argv as main does, with the program name first and char* elements. The
        // casts drop const from string literals, so the parser must not write through these
        // pointers.
        std::vector<char*> argv = {const_cast<char*>("crowdrun")};
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        app::CommandLine cmd;
        std::string error;
        const bool ok = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cmd, error);
        EXPECT_EQ(ok, c.ok) << c.args.size() << " args: " << error;
        // With a wrong verdict the line above has already failed, and comparing the range would
        // only add noise.
        if (ok && c.ok) {
            EXPECT_TRUE(cmd.checkLevels);
            EXPECT_EQ(cmd.checkFrom, c.from);
            EXPECT_EQ(cmd.checkTo, c.to);
        }
    }
}

// crowdrun itself: the boot of the real program, its table, its report and its picture.
TEST(LevelCheckerProgram, CrowdrunChecksLevelsAndWritesItsReportAndPlot) {
    // The process id in the path keeps test processes running at the same time from overwriting
    // each other's files.
    const fs::path dir = fs::path(CROWDRUN_TEST_BINARY_DIR) / "level_checker" / std::to_string(::getpid());
    fs::create_directories(dir);
    const fs::path report = dir / "report.json", plot = dir / "plot.png", out = dir / "out.txt";
    // The two variables select silent audio drivers, so no sound device is needed. Paths are in
    // single quotes to survive spaces, and 2>&1 comes after the redirection so that errors land in
    // out.txt too.
    const std::string command = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy '") + CROWDRUN_APP_PATH +
                                "' --check-levels 15..16 --report '" + report.string() + "' --plot '" + plot.string() +
                                "' > '" + out.string() + "' 2>&1";
    // system() returns a wait status, not the exit code, so WIFEXITED has to hold before
    // WEXITSTATUS means anything.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream printed(out);
    std::stringstream text;
    text << printed.rdbuf();
    EXPECT_EQ(WEXITSTATUS(status), 0) << text.str();
    EXPECT_NE(text.str().find("good bot won 2 of 2"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("checked 2 levels in"), std::string::npos) << text.str();

    std::ifstream in(report);
    engine::Json json = engine::Json::parse(in);
    // Entries follow the requested range, so index 0 is level 15 and index 1 is level 16.
    ASSERT_EQ(json["levels"].size(), 2u);
    EXPECT_EQ(json["levels"][0]["level"], 15);
    EXPECT_EQ(json["levels"][0]["good"]["won"], true);
    EXPECT_EQ(json["levels"][0]["good"]["multiplier"], 10.0) << "level 15 ends on the boss fight";
    EXPECT_EQ(json["levels"][1]["careless"]["won"], true) << "level 16's button is within a crowd's reach";

    engine::Image picture;
    std::string error;
    // Reading the plot back shows that a decodable PNG was written, and the width check below
    // needs that image.
    ASSERT_TRUE(engine::PngFile::Read(plot.string(), picture, error)) << error;
    EXPECT_EQ(picture.Width(), app::LevelCheckPlot::WIDTH);
}

} // namespace
