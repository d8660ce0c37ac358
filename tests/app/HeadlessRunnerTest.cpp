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

// The summary names the stage data that was built: a level with no data of its own is built
// from level 0's, and the summary must say so rather than repeat the level's number.
TEST(HeadlessRunner, TheSummaryNamesTheStageDataActuallyBuilt) {
    struct Case {
        int saved;
        const char* summary;
    };
    const Case cases[] = {
        {2, "crowdrun: level 2 (stage data 2):"},
        {30, "crowdrun: level 30 (stage data 0):"}, // no level 30 ships yet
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
