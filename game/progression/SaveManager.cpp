#include "game/progression/SaveManager.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/settings/ISettingsStore.h"
#include "game/core/Singleton.h"
#include "game/services/Analytics.h"

namespace game {

namespace {

// One runtime's records and the store they are saved in.
struct SavedRecords : Singleton<SavedRecords> {
    SaveManager::PlayerProgress progress;
    SaveManager::PlayerUpgrades upgrades;
    SaveManager::PlayerInventory inventory;
    SaveManager::PlayerSetting setting;
    engine::ISettingsStore* store = nullptr;
};

// Each record lives under its own fixed key, whatever its text's name member says.
constexpr const char* PROGRESS_KEY = "PlayerProgress";
constexpr const char* UPGRADES_KEY = "PlayerUpgrades";
constexpr const char* INVENTORY_KEY = "PlayerInventory";
constexpr const char* SETTING_KEY = "PlayerSetting";

enum class LoadResult { Missing, Loaded, Damaged };

// The name of the n-th backup of `key`: `<key>.backup`, then `.backup.2`, ... without end, so a
// player whose save keeps getting damaged never reaches a point where one is dropped.
std::string BackupKey(const std::string& key, long long n) {
    return key + ".backup" + (n == 1 ? std::string() : "." + std::to_string(n));
}

// Keeps text that could not be read under the first free backup key, so that the defaults
// written by the next save never destroy the player's only copy.
void KeepDamagedText(engine::ISettingsStore& store, const std::string& key, const std::string& text) {
    for (long long n = 1;; ++n) {
        std::string backup = BackupKey(key, n);
        if (!store.HasKey(backup)) {
            store.SetString(backup, text);
            store.Save();
            engine::Log::Warning("Kept the unreadable saved text of " + key + " under " + backup);
            return;
        }
        if (store.GetString(backup, "\x01") == text)
            return; // already kept
    }
}

// A record's key holds something other than text: an integer is copied to a backup key here;
// anything the store cannot read at all (a real, a blob, a null) the store itself moves aside
// before the first write to the key.
void KeepNonTextValue(engine::ISettingsStore& store, const std::string& key) {
    const int value = store.GetInt(key, 0);
    if (value != store.GetInt(key, 1)) {
        engine::Log::Error("The saved " + key + " is not a text the game can read; the settings store keeps it "
                           "under a backup key before the record is saved again");
        return;
    }
    for (long long n = 1;; ++n) {
        std::string backup = BackupKey(key, n);
        if (!store.HasKey(backup)) {
            store.SetInt(backup, value);
            store.Save();
            engine::Log::Error("The saved " + key + " is the number " + std::to_string(value) +
                               ", not a record; it is kept under " + backup);
            return;
        }
        if (store.GetInt(backup, 0) == value && store.GetInt(backup, 1) == value)
            return; // already kept
    }
}

template <class T>
LoadResult Load(engine::ISettingsStore* store, const std::string& key, T& live) {
    if (store == nullptr)
        return LoadResult::Missing;
    if (!store->HasKey(key))
        return LoadResult::Missing;
    // A default no text record can be tells a text apart from a value of another kind.
    const std::string NOT_TEXT = "\x01";
    std::string text = store->GetString(key, NOT_TEXT);
    if (text == NOT_TEXT) {
        KeepNonTextValue(*store, key);
        return LoadResult::Damaged;
    }
    if (text.empty())
        return LoadResult::Missing;
    T parsed;
    // Strict: a member of the wrong kind (a coin count stored as text, say) is damage too, and
    // reading it as a default would let the next save destroy the player's value.
    if (!engine::ReadJsonText(text, parsed, key, engine::JsonReadMode::Strict)) {
        KeepDamagedText(*store, key, text);
        return LoadResult::Damaged;
    }
    // Numbers no play can reach (a level below 0, one past a billion) would overflow the steps
    // the game takes from them: damage too, kept aside the same way.
    if constexpr (requires { parsed.InRange(); }) {
        if (!parsed.InRange()) {
            engine::Log::Error("The saved " + key + " holds numbers outside the game's range: " + text.substr(0, 200));
            KeepDamagedText(*store, key, text);
            return LoadResult::Damaged;
        }
    }
    // The record's own name member is kept as read but never decides where it is written.
    live = std::move(parsed);
    return LoadResult::Loaded;
}

template <class T>
void Save(engine::ISettingsStore* store, const std::string& key, const T& live) {
    if (store == nullptr) {
        engine::Log::Error("No settings store: " + key + " was not saved");
        return;
    }
    store->SetString(key, engine::WriteJsonText(live));
    // Commit at once: these writes happen at the game's fixed save moments, and there is no
    // save on exit that could catch them later.
    store->Save();
}

} // namespace

SaveManager::PlayerProgress& SaveManager::PlayerProgressData() {
    return SavedRecords::Instance().progress;
}
SaveManager::PlayerUpgrades& SaveManager::PlayerUpgradeData() {
    return SavedRecords::Instance().upgrades;
}
SaveManager::PlayerInventory& SaveManager::PlayerInventoryData() {
    return SavedRecords::Instance().inventory;
}
SaveManager::PlayerSetting& SaveManager::PlayerSettingData() {
    return SavedRecords::Instance().setting;
}
void SaveManager::SetStore(engine::ISettingsStore* store) {
    SavedRecords::Instance().store = store;
}
engine::ISettingsStore* SaveManager::Store() {
    return SavedRecords::Instance().store;
}

void SaveManager::LoadPlayerProgress() {
    if (Load(Store(), PROGRESS_KEY, PlayerProgressData()) == LoadResult::Missing)
        Analytics::LogEvent("first_open");
}

void SaveManager::LoadPlayerUpgrades() {
    Load(Store(), UPGRADES_KEY, PlayerUpgradeData());
}
void SaveManager::LoadPlayerInventory() {
    Load(Store(), INVENTORY_KEY, PlayerInventoryData());
}
void SaveManager::LoadPlayerSetting() {
    Load(Store(), SETTING_KEY, PlayerSettingData());
}

void SaveManager::SavePlayerProgress() {
    Save(Store(), PROGRESS_KEY, PlayerProgressData());
    engine::Log::Info("Save Player Progress");
}

void SaveManager::SavePlayerUpgrades() {
    Save(Store(), UPGRADES_KEY, PlayerUpgradeData());
}

void SaveManager::SavePlayerInventory() {
    Save(Store(), INVENTORY_KEY, PlayerInventoryData());
    engine::Log::Info("Save Player Inventory");
}

void SaveManager::SavePlayerSetting() {
    Save(Store(), SETTING_KEY, PlayerSettingData());
}

void SaveManager::ResetLiveRecords() {
    SavedRecords& records = SavedRecords::Instance();
    records.progress = {};
    records.upgrades = {};
    records.inventory = {};
    records.setting = {};
}

} // namespace game
