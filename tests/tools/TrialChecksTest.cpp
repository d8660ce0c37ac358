// The kill trials' look at a data folder: it passes what the game writes, and names each kind
// of damage a kill could leave (so a trial that finds nothing has really looked).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/json/JsonRecord.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "game/progression/SaveManager.h"
#include "tools/kill_trials/TrialChecks.h"

namespace {

struct DataFolder {
    std::filesystem::path path;
    DataFolder() {
        char name[] = "/tmp/crowdrun-trial-checks-XXXXXX";
        path = mkdtemp(name);
    }
    ~DataFolder() { std::filesystem::remove_all(path); }
    // A folder as the game leaves it after saving level `level`, plus `extra` (key, text).
    void Save(int level, const std::string& key = "", const std::string& text = "") const {
        std::string error;
        auto store = engine::SqliteSettingsStore::Open(path.string(), error);
        ASSERT_NE(store, nullptr) << error;
        game::SaveManager::PlayerProgress progress;
        progress.UnlockedLevel = level;
        store->SetString("PlayerProgress", engine::WriteJsonText(progress));
        store->SetString("PlayerInventory", engine::WriteJsonText(game::SaveManager::PlayerInventory{}));
        store->SetString("REMOTE_CONFIG_CACHE", R"({"configData":{"a":{"Key":"a","Data":"1"}}})");
        if (!key.empty())
            store->SetString(key, text);
        ASSERT_TRUE(store->Save());
    }
};

} // namespace

TEST(TrialChecks, PassWhatTheGameWritesAndNameEachDamage) {
    struct Case {
        const char* name;
        const char* key;
        const char* text;
        const char* damage; // a part of the one sentence expected, or "" for none
    } cases[] = {
        {"a saved game", "", "", ""},
        {"a record that does not read", "PlayerUpgrades", R"({"UnitUpgradeLevel":"two"})",
         "PlayerUpgrades does not read"},
        {"a cut-off record", "PlayerSetting", R"({"SaveString":"PlayerSetting","IsMusicOn":tr)",
         "PlayerSetting does not read"},
        {"a cache that does not read", "REMOTE_CONFIG_CACHE", R"({"configData":[]})",
         "REMOTE_CONFIG_CACHE does not read"},
        {"a record the game set aside", "PlayerProgress.backup", "{", "kept a damaged PlayerProgress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        folder.Save(7, c.key, c.text);
        killtrials::FolderState state = killtrials::TrialChecks::Inspect(folder.path.string());
        EXPECT_EQ(state.unlockedLevel.value_or(-1), 7);
        if (std::string(c.damage).empty()) {
            EXPECT_TRUE(state.damage.empty()) << state.damage.front();
        } else {
            ASSERT_EQ(state.damage.size(), 1u);
            EXPECT_NE(state.damage[0].find(c.damage), std::string::npos) << state.damage[0];
        }
        EXPECT_EQ(killtrials::TrialChecks::CommittedLevel(folder.path.string()).value_or(-1), 7);
    }
}

TEST(TrialChecks, ADamagedDatabaseFileIsNamed) {
    DataFolder folder;
    folder.Save(3);
    const auto file = folder.path / engine::SqliteSettingsStore::FILE_NAME;
    {
        // Checkpointed by the close; overwrite a stretch past the header.
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(100);
        for (int i = 0; i < 4000; ++i)
            bytes.put(static_cast<char>(0x5a ^ i));
    }
    killtrials::FolderState state = killtrials::TrialChecks::Inspect(folder.path.string());
    EXPECT_FALSE(state.damage.empty());
}
