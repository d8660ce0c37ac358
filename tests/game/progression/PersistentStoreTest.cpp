#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/ISettingsStore.h"
#include "game/GameBoot.h"
#include "game/progression/SaveManager.h"

namespace fs = std::filesystem;

namespace {
fs::path FreshFolder(const char* name) {
    fs::path dir =
        fs::temp_directory_path() / ("crowdrun_" + std::string(name) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
} // namespace

TEST(PersistentStore, BootOpensTheDataFolderAndSavesSurviveARestart) {
    fs::path dir = FreshFolder("boot");
    {
        engine::Runtime rt{game::GameRuntimeOptions()};
        ASSERT_TRUE(game::RegisterGame(rt, {dir.string(), "", "", ""}));
        ASSERT_NE(game::SaveManager::Store(), nullptr);
        EXPECT_TRUE(game::SaveManager::Store()->IsPersistent());
        game::SaveManager::PlayerProgressData().UnlockedLevel = 7;
        game::SaveManager::SavePlayerProgress();
    }
    {
        engine::Runtime rt{game::GameRuntimeOptions()};
        EXPECT_EQ(game::SaveManager::Store(), nullptr) << "the store leaves with its runtime";
        game::RegisterGame(rt, {dir.string(), "", "", ""});
        game::SaveManager::LoadPlayerProgress();
        EXPECT_EQ(game::SaveManager::PlayerProgressData().UnlockedLevel, 7);
    }
    fs::remove_all(dir);
}

TEST(PersistentStore, DamagedFileFallsBackToMemoryAndIsLeftAsItIs) {
    fs::path dir = FreshFolder("damaged");
    const std::string garbage = "this is not a database, it is a shopping list";
    std::ofstream(dir / "settings.db", std::ios::binary) << garbage;
    engine::LogCapture log;
    {
        engine::Runtime rt{game::GameRuntimeOptions()};
        ASSERT_TRUE(game::RegisterGame(rt, {dir.string(), "", "", ""}));
        ASSERT_NE(game::SaveManager::Store(), nullptr);
        EXPECT_FALSE(game::SaveManager::Store()->IsPersistent());
        game::SaveManager::SavePlayerProgress(); // plays on, in memory
        rt.RunFrames(3);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(ReadAll(dir / "settings.db"), garbage);
    fs::remove_all(dir);
}

// Without --data-dir the saves go to the user data folder of the names the runtime was given,
// and the game's own options name the folder the README promises.
TEST(PersistentStore, TheUserDataFolderIsNamedByTheRuntimeOptions) {
    fs::path home = FreshFolder("user_data");
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old != nullptr ? old : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    {
        engine::RuntimeOptions options;
        options.organisationName = "Test Studio";
        options.applicationName = "TestGame";
        engine::Runtime rt(options);
        ASSERT_TRUE(game::RegisterGame(rt, {}));
        ASSERT_NE(game::SaveManager::Store(), nullptr);
        EXPECT_TRUE(game::SaveManager::Store()->IsPersistent());
        game::SaveManager::Store()->Save();
    }
    if (old != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fs::exists(home / "Test Studio" / "TestGame" / "settings.db"));
    game::SaveManager::ResetLiveRecords();

    engine::RuntimeOptions game = game::GameRuntimeOptions();
    EXPECT_EQ(game.organisationName, "Tarvik");
    EXPECT_EQ(game.applicationName, "CrowdRun");
    EXPECT_FALSE(game.windowTitle.empty());
    EXPECT_TRUE(fs::is_regular_file(game.assetsFolder / "LevelData2" / "StageData_Lv_0.json"));
    fs::remove_all(home);
}
