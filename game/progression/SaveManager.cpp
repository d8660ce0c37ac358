#include "game/progression/SaveManager.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/settings/ISettingsStore.h"
#include "game/services/Analytics.h"

namespace game {

SaveManager::PlayerProgress SaveManager::PlayerProgressData;
SaveManager::PlayerUpgrades SaveManager::PlayerUpgradeData;
SaveManager::PlayerInventory SaveManager::PlayerInventoryData;
SaveManager::PlayerSetting SaveManager::PlayerSettingData;

namespace {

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
    if (!engine::ReadJsonText(text, parsed, key)) {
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

void SaveManager::LoadPlayerProgress() {
    if (Load(_store, PlayerProgressData.SaveName, PlayerProgressData) == LoadResult::Missing)
        Analytics::LogEvent("first_open");
}

void SaveManager::LoadPlayerUpgrades() {
    Load(_store, PlayerUpgradeData.SaveName, PlayerUpgradeData);
}
void SaveManager::LoadPlayerInventory() {
    Load(_store, PlayerInventoryData.SaveName, PlayerInventoryData);
}
void SaveManager::LoadPlayerSetting() {
    Load(_store, PlayerSettingData.SaveString, PlayerSettingData);
}

void SaveManager::SavePlayerProgress() {
    Save(_store, PlayerProgressData.SaveName, PlayerProgressData);
    engine::Log::Info("Save Player Progress");
}

void SaveManager::SavePlayerUpgrades() {
    Save(_store, PlayerUpgradeData.SaveName, PlayerUpgradeData);
}

void SaveManager::SavePlayerInventory() {
    Save(_store, PlayerInventoryData.SaveName, PlayerInventoryData);
    engine::Log::Info("Save Player Inventory");
}

void SaveManager::SavePlayerSetting() {
    Save(_store, PlayerSettingData.SaveString, PlayerSettingData);
}

void SaveManager::ResetLiveRecords() {
    PlayerProgressData = {};
    PlayerUpgradeData = {};
    PlayerInventoryData = {};
    PlayerSettingData = {};
}

} // namespace game
