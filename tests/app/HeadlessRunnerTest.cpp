#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Runtime.h"
#include "engine/settings/OpenSettingsStore.h"
#include "game/progression/SaveManager.h"

namespace fs = std::filesystem;

namespace {

fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::path(CROWDRUN_TEST_BINARY_DIR) / "app_headless" / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

/// A data folder whose saves say the player has reached `level`.
fs::path SavedAtLevel(int level) {
    fs::path dir = FreshFolder("level_" + std::to_string(level));
    auto store = engine::OpenSettingsStore(dir.string());
    engine::Runtime writer; // the records belong to a runtime; this one only writes them
    game::SaveManager::SetStore(store.get());
    game::SaveManager::PlayerProgressData().UnlockedLevel = level;
    game::SaveManager::SavePlayerProgress();
    store->Save();
    game::SaveManager::SetStore(nullptr);
    return dir;
}

/// Runs the headless loop in this process; its printed summary goes to `out`.
int RunHeadless(app::CommandLine cmd, std::string& out) {
    cmd.headless = true;
    testing::internal::CaptureStdout();
    int code = app::RunHeadless(cmd);
    out = testing::internal::GetCapturedStdout();
    return code;
}

} // namespace

// The summary names the stage data that was built, which is not always the saved level's own:
// past the last authored level the loop replays the first ones, and the summary says so rather
// than repeat the level's number.
TEST(HeadlessRunner, TheSummaryNamesTheStageDataActuallyBuilt) {
    struct Case {
        int saved;
        const char* summary;
    };
    const Case cases[] = {
        {2, "crowdrun: level 2 (stage data 2):"},
        {30, "crowdrun: level 30 (stage data 30):"},
        {41, "crowdrun: level 41 (stage data 1):"}, // past the last level the loop starts again
    };
    for (const Case& c : cases) {
        app::CommandLine cmd;
        cmd.frames = 90; // past the ads layer's start and the loading screen
        cmd.dataDir = SavedAtLevel(c.saved).string();
        std::string out;
        EXPECT_EQ(RunHeadless(cmd, out), 0);
        EXPECT_NE(out.find(c.summary), std::string::npos) << out;
        fs::remove_all(cmd.dataDir);
    }
}

TEST(HeadlessRunner, OpensTheRenderTestScene) {
    app::CommandLine cmd;
    cmd.frames = 3;
    cmd.scene = "RenderTest";
    cmd.dataDir = FreshFolder("render_test").string();
    std::string out;
    EXPECT_EQ(RunHeadless(cmd, out), 0) << out;
    EXPECT_NE(out.find("active scene 'RenderTest'"), std::string::npos) << out;
    fs::remove_all(cmd.dataDir);
}

// Start-up timing ends on the first frame the home screen takes touches, and says so; a run
// too short to get there says that instead of timing something else.
TEST(HeadlessRunner, UntilHomeEndsAtTheHomeScreensFirstInteractiveFrame) {
    struct Case {
        int frames;
        int code;
        bool timed;
    };
    for (const Case& c : {Case{600, 0, true}, Case{5, 3, false}}) {
        SCOPED_TRACE(c.frames);
        app::CommandLine cmd;
        cmd.frames = c.frames;
        cmd.untilHome = true;
        cmd.dataDir = FreshFolder("until_home").string();
        std::string out;
        EXPECT_EQ(RunHeadless(cmd, out), c.code) << out;
        const size_t at = out.find("crowdrun: home screen interactive at frame ");
        EXPECT_EQ(at != std::string::npos, c.timed) << out;
        if (c.timed) {
            const int frame = std::stoi(out.substr(at + std::string("crowdrun: home screen interactive at frame ").size()));
            EXPECT_GT(frame, 10) << "the splash and the loading screen come first";
            EXPECT_LT(frame, 120);
            EXPECT_NE(out.find(" s after main"), std::string::npos) << out;
        }
        fs::remove_all(cmd.dataDir);
    }
}

TEST(HeadlessRunner, OpensTheLevelViewerAndPlaysAChosenLevel) {
    app::CommandLine viewer;
    viewer.frames = 10;
    viewer.scene = "LevelEditor";
    viewer.dataDir = FreshFolder("level_editor").string();
    std::string out;
    EXPECT_EQ(RunHeadless(viewer, out), 0) << out;
    EXPECT_NE(out.find("active scene 'LevelEditor'"), std::string::npos) << out;
    fs::remove_all(viewer.dataDir);

    app::CommandLine level;
    level.frames = 60; // the boot, the loading screen, the level
    level.level = 9;
    level.dataDir = FreshFolder("start_level").string();
    EXPECT_EQ(RunHeadless(level, out), 0) << out;
    EXPECT_NE(out.find("level 9 (stage data 9)"), std::string::npos) << out;
    fs::remove_all(level.dataDir);
}
