// The soak, short: the real game booted on a fresh save and played by the good bot through its
// home and result screens, level after level, in one runtime.
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/SoakRunner.h"
#include "engine/core/Runtime.h"
#include "engine/settings/OpenSettingsStore.h"
#include "game/progression/SaveManager.h"

namespace fs = std::filesystem;

namespace {

fs::path FreshFolder(const std::string& name) {
    fs::path dir =
        fs::path(CROWDRUN_TEST_BINARY_DIR) / "app_soak" / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// What a new start of the game would read from the folder.
int StoredUnlockedLevel(const fs::path& dir) {
    auto store = engine::OpenSettingsStore(dir.string());
    engine::Runtime reader;
    game::SaveManager::SetStore(store.get());
    game::SaveManager::LoadPlayerProgress();
    const int level = game::SaveManager::PlayerProgressData().UnlockedLevel;
    game::SaveManager::SetStore(nullptr);
    return level;
}

} // namespace

TEST(SoakRunner, TheGoodBotPlaysLevelAfterLevelThroughTheResultScreensAndTheSavedLevelClimbs) {
    const fs::path dir = FreshFolder("three");
    app::SoakRunner::Options options;
    options.levels = 3;
    options.dataDir = dir.string();
    std::vector<app::SoakLevel> levels;
    app::SoakRunner::Summary summary;
    std::string error;
    ASSERT_TRUE(app::SoakRunner::Play(
        options, [&levels](const app::SoakLevel& level) { levels.push_back(level); }, summary, error))
        << error;

    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(summary.played, 3);
    EXPECT_EQ(summary.won + summary.lost, 3);
    EXPECT_EQ(summary.hung, 0);
    EXPECT_EQ(summary.errors, 0) << "nothing logged an error on the way";
    EXPECT_EQ(levels.front().level, 1) << "a fresh save starts on level 1";
    for (size_t i = 0; i < levels.size(); ++i) {
        const app::SoakLevel& level = levels[i];
        SCOPED_TRACE("play " + std::to_string(i + 1));
        EXPECT_EQ(level.played, static_cast<int>(i) + 1);
        EXPECT_FALSE(level.hung);
        EXPECT_EQ(level.builtLevel, level.level) << "the gameplay scene built the player's level";
        // A win moves the saved progress on, a loss keeps it; the next play starts there.
        EXPECT_EQ(level.savedLevel, level.won ? level.level + 1 : level.level);
        if (i + 1 < levels.size()) {
            EXPECT_EQ(levels[i + 1].level, level.savedLevel);
        }
        EXPECT_GT(level.rssMiB, 0.0);
    }
    EXPECT_GE(summary.won, 2) << "the good bot wins the first levels";
    EXPECT_GE(levels.back().savedLevel, 3) << "the saved level climbs";
    EXPECT_EQ(StoredUnlockedLevel(dir), levels.back().savedLevel) << "and is what the next start reads";
    fs::remove_all(dir);
}

// `crowdrun --soak N` prints a line per level and the summary the soak script shows.
TEST(SoakRunner, TheCommandPrintsALinePerLevelWithItsOutcomeAndMemory) {
    const fs::path dir = FreshFolder("command");
    app::CommandLine cmd;
    cmd.soak = 1;
    cmd.dataDir = dir.string();
    testing::internal::CaptureStdout();
    const int code = app::SoakRunner::Run(cmd);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("soak: level 1 played (level 1, built 1) won in "), std::string::npos) << out;
    EXPECT_NE(out.find(", saved level 2, RSS "), std::string::npos) << out;
    EXPECT_NE(out.find("soak: 1 levels played (won 1, lost 0, hung 0)"), std::string::npos) << out;
    fs::remove_all(dir);
}
