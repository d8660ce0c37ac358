/*
 * Boots the game on throwaway data folders and checks what its save store leaves in settings.db. A
 * boot is a Runtime in a scope of its own followed by RegisterGame, and leaving the scope stands
 * for quitting the game. What was kept is then seen by booting again on the same folder, by
 * reading the file's bytes or by asking SQLite directly. Saves are reached through SaveManager's
 * static calls, and their store comes with RegisterGame and goes with the runtime, so the order of
 * these scopes matters.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/ISettingsStore.h"
#include "game/GameBoot.h"
#include "game/progression/SaveManager.h"

namespace fs = std::filesystem;

namespace {
// The name keeps the tests apart and the process id keeps parallel runs apart: "boot" in process
// 812 gives crowdrun_boot_812. The folder is emptied first because a test may ask for the same
// name repeatedly, as the loop over the row types does.
fs::path FreshFolder(const char* name) {
    fs::path dir =
        fs::temp_directory_path() / ("crowdrun_" + std::string(name) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}
// Opened as binary so that the comparison is byte for byte.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
} // namespace

TEST(PersistentStore, BootOpensTheDataFolderAndSavesSurviveARestart) {
    fs::path dir = FreshFolder("boot");
    {
        engine::Runtime rt{game::GameRuntimeOptions()};
        ASSERT_TRUE(game::RegisterGame(rt, {dir.string(), "", "", "", ""}));
        ASSERT_NE(game::SaveManager::Store(), nullptr);
        EXPECT_TRUE(game::SaveManager::Store()->IsPersistent());
        game::SaveManager::PlayerProgressData().UnlockedLevel = 7;
        game::SaveManager::SavePlayerProgress();
    }
    {
        engine::Runtime rt{game::GameRuntimeOptions()};
        // Checked before RegisterGame, which would open a new store.
        EXPECT_EQ(game::SaveManager::Store(), nullptr) << "the store leaves with its runtime";
        game::RegisterGame(rt, {dir.string(), "", "", "", ""});
        game::SaveManager::LoadPlayerProgress();
        EXPECT_EQ(game::SaveManager::PlayerProgressData().UnlockedLevel, 7);
    }
    fs::remove_all(dir);
}

TEST(PersistentStore, DamagedFileFallsBackToMemoryAndIsLeftAsItIs) {
    fs::path dir = FreshFolder("damaged");
    const std::string garbage = "this is not a database, it is a shopping list";
    std::ofstream(dir / "settings.db", std::ios::binary) << garbage;
    // Opened before the boot and alive after it, so the single error allowed covers start, save,
    // frames and shutdown together.
    engine::LogCapture log;
    {
        engine::Runtime rt{game::GameRuntimeOptions()};
        ASSERT_TRUE(game::RegisterGame(rt, {dir.string(), "", "", "", ""}));
        ASSERT_NE(game::SaveManager::Store(), nullptr);
        EXPECT_FALSE(game::SaveManager::Store()->IsPersistent());
        game::SaveManager::SavePlayerProgress(); // plays on, in memory
        rt.RunFrames(3);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // Read after the runtime has gone, so a write made while closing would show as well.
    EXPECT_EQ(ReadAll(dir / "settings.db"), garbage);
    fs::remove_all(dir);
}

// Without --data-dir the saves go to the user data folder of the names the runtime was given,
// and the game's own options name the folder the README promises.
TEST(PersistentStore, TheUserDataFolderIsNamedByTheRuntimeOptions) {
    fs::path home = FreshFolder("user_data");
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointer that getenv returned. After that
    // the pointer only tells whether the variable was set.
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
    // A variable that was unset is removed again, since an empty value is not the same as none.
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
    // Level 0 is the loader's fallback, so the folder in the options has to contain it.
    EXPECT_TRUE(fs::is_regular_file(game.assetsFolder / "LevelData2" / "StageData_Lv_0.json"));
    fs::remove_all(home);
}

// A saved record that is not a text row (written by some other tool or an older build) is never
// replaced by defaults: the game keeps its session and the row moves to a backup key intact.
TEST(PersistentStore, ARecordRowThatIsNotTextIsKeptUnderABackupKey) {
    // The SQL literal is used twice, to write the row and later to find it again; the type is the
    // name SQLite's typeof gives for it.
    struct Case {
        const char* sql; // the value written under PlayerProgress
        const char* type;
    };
    // 99999999999 does not fit in 32 bits, so it would show a backup that cuts integers short. The
    // blob holds a proper record, so only its storage type sets it apart from a good row.
    const Case cases[] = {
        {"5", "integer"},
        {"99999999999", "integer"},
        {"2.5", "real"},
        {"NULL", "null"},
        {"CAST('{\"SaveName\":\"PlayerProgress\",\"UnlockedLevel\":8}' AS BLOB)", "blob"},
    };
    for (const Case& c : cases) {
        fs::path dir = FreshFolder("not_text");
        {
            // The first boot creates the database and its settings table, which the INSERT below
            // relies on.
            engine::Runtime rt{game::GameRuntimeOptions()};
            ASSERT_TRUE(game::RegisterGame(rt, {dir.string(), "", "", "", ""}));
            game::SaveManager::Store()->SetString("Other", "x");
            game::SaveManager::Store()->Save();
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
        std::string sql = std::string("INSERT OR REPLACE INTO settings (key, value) VALUES ('PlayerProgress', ") +
                          c.sql + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // The first boot moves the odd row away and saves text in its place. The second finds that
        // text and must not make another backup, so the count stays at one.
        for (int boot = 0; boot < 2; ++boot) {
            engine::Runtime rt{game::GameRuntimeOptions()};
            ASSERT_TRUE(game::RegisterGame(rt, {dir.string(), "", "", "", ""}));
            game::SaveManager::LoadPlayerProgress();
            game::SaveManager::SavePlayerProgress();
        }
        db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
        auto count = [&](const std::string& where) {
            sqlite3_stmt* stmt = nullptr;
            std::string query = "SELECT count(*) FROM settings WHERE " + where;
            EXPECT_EQ(sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr), SQLITE_OK) << query;
            // -1 when no row comes back, so a query that failed cannot pass for a count.
            int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
            sqlite3_finalize(stmt);
            return n;
        };
        // The pattern needs a dot after the name, so it leaves out the PlayerProgress row itself.
        // IS is used because = finds no match for NULL. The first case asks for value IS 5 with
        // typeof 'integer'.
        EXPECT_EQ(count(std::string("key LIKE 'PlayerProgress.%' AND value IS ") + c.sql + " AND typeof(value) = '" +
                        c.type + "'"),
                  1)
            << c.type << ": kept once, as it was";
        EXPECT_EQ(count("key = 'PlayerProgress' AND typeof(value) = 'text'"), 1) << "the session was saved";
        sqlite3_close(db);
        fs::remove_all(dir);
    }
}
