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

enum class LoadResult { Missing, Loaded, Damaged };

// Keeps text that could not be read under the first free backup key, so that the defaults
// written by the next save never destroy the player's only copy.
void KeepDamagedText(engine::ISettingsStore& store, const std::string& key, const std::string& text) {
    for (int n = 1; n <= 100; ++n) {
        std::string backup = key + ".backup" + (n == 1 ? std::string() : "." + std::to_string(n));
        if (!store.HasKey(backup)) {
            store.SetString(backup, text);
            store.Save();
            engine::Log::Warning("Kept the unreadable saved text of " + key + " under " + backup);
            return;
        }
        if (store.GetString(backup) == text)
            return; // already kept
    }
}

template <class T>
LoadResult Load(engine::ISettingsStore* store, const std::string& key, T& live) {
    if (store == nullptr)
        return LoadResult::Missing;
    std::string text = store->GetString(key, "");
    if (text.empty())
        return LoadResult::Missing;
    T parsed;
    // Strict: a member of the wrong kind (a coin count stored as text, say) is damage too, and
    // reading it as a default would let the next save destroy the player's value.
    if (!engine::ReadJsonText(text, parsed, key, engine::JsonReadMode::Strict)) {
        KeepDamagedText(*store, key, text);
        return LoadResult::Damaged;
    }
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
    if (Load(Store(), PlayerProgressData().SaveName, PlayerProgressData()) == LoadResult::Missing)
        Analytics::LogEvent("first_open");
}

void SaveManager::LoadPlayerUpgrades() {
    Load(Store(), PlayerUpgradeData().SaveName, PlayerUpgradeData());
}
void SaveManager::LoadPlayerInventory() {
    Load(Store(), PlayerInventoryData().SaveName, PlayerInventoryData());
}
void SaveManager::LoadPlayerSetting() {
    Load(Store(), PlayerSettingData().SaveString, PlayerSettingData());
}

void SaveManager::SavePlayerProgress() {
    Save(Store(), PlayerProgressData().SaveName, PlayerProgressData());
    engine::Log::Info("Save Player Progress");
}

void SaveManager::SavePlayerUpgrades() {
    Save(Store(), PlayerUpgradeData().SaveName, PlayerUpgradeData());
}

void SaveManager::SavePlayerInventory() {
    Save(Store(), PlayerInventoryData().SaveName, PlayerInventoryData());
    engine::Log::Info("Save Player Inventory");
}

void SaveManager::SavePlayerSetting() {
    Save(Store(), PlayerSettingData().SaveString, PlayerSettingData());
}

void SaveManager::ResetLiveRecords() {
    SavedRecords& records = SavedRecords::Instance();
    records.progress = {};
    records.upgrades = {};
    records.inventory = {};
    records.setting = {};
}

} // namespace game
