/*
 * Inspect works from the raw files up to their meaning: SQLite's check of each database, then the
 * newest queued event, then the settings store opened through its own class and its records parsed
 * strictly. Problems are gathered as sentences in one FolderState, so a single look can report
 * several; only a store that does not open cuts it short. CommittedLevel is a separate, lighter
 * path for polling a live game: it reads one row over its own read-only connection and reports no
 * damage.
 */
#include "tools/kill_trials/TrialChecks.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/json/JsonRecord.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "game/progression/SaveManager.h"
#include "game/services/CacheRemoteConfigData.h"

namespace killtrials {

namespace {

namespace fs = std::filesystem;

// "ok", or what SQLite's own full check says is wrong with the file.
std::string IntegrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when the open fails; the message belongs to that
        // handle, so it is copied before the close.
        std::string reason = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close_v2(db);
        return reason;
    }
    sqlite3_busy_timeout(db, 2000);
    std::string result;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
        // A sound file gives the single row "ok". Problem rows are joined without a separator, and
        // a check that yields no row leaves an empty result, which the caller also counts as
        // damage because it is not "ok".
        while (sqlite3_step(check) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            result += text != nullptr ? reinterpret_cast<const char*>(text) : "?";
        }
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    sqlite3_close_v2(db);
    return result;
}

// The newest sequence number in the analytics queue's events, or nothing.
std::optional<long long> LastEventOf(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec))
        return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<long long> last;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* select = nullptr;
        // max() over an empty table still returns one row, holding NULL, so the type test is what
        // turns "no events" into nothing instead of 0.
        if (sqlite3_prepare_v2(db, "SELECT max(seq) FROM events", -1, &select, nullptr) == SQLITE_OK &&
            sqlite3_step(select) == SQLITE_ROW && sqlite3_column_type(select, 0) == SQLITE_INTEGER)
            last = sqlite3_column_int64(select, 0);
        sqlite3_finalize(select);
    }
    sqlite3_close_v2(db);
    return last;
}

template <class T>
void CheckRecord(const engine::ISettingsStore& store, const char* key, FolderState& state, T* out = nullptr) {
    if (!store.HasKey(key))
        return;
    // The key is known to exist here, so getting this default back is taken to mean that the value
    // is not text.
    const std::string NOT_TEXT = "\x01";
    const std::string text = store.GetString(key, NOT_TEXT);
    if (text == NOT_TEXT) {
        state.damage.push_back(std::string(key) + " is not a text");
        return;
    }
    T record;
    if (!engine::ReadJsonText(text, record, key, engine::JsonReadMode::Strict)) {
        state.damage.push_back(std::string(key) + " does not read as its record: " + text.substr(0, 120));
        return;
    }
    // Copied only after a full read, so a missing or damaged record leaves the caller's starting
    // value in place.
    if (out != nullptr)
        *out = record;
}

} // namespace

FolderState TrialChecks::Inspect(const std::string& folder) {
    FolderState state;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Only the main files match: the extension of "a.db-wal" is ".db-wal", so SQLite's side
        // files are not opened as databases.
        if (entry.path().extension() != ".db")
            continue;
        const std::string integrity = IntegrityOf(entry.path());
        if (integrity != "ok")
            state.damage.push_back(entry.path().filename().string() + ": " + integrity);
    }
    state.lastEvent = LastEventOf(fs::path(folder) / ANALYTICS_FILE);
    std::string error;
    std::unique_ptr<engine::SqliteSettingsStore> store = engine::SqliteSettingsStore::Open(folder, error);
    if (!store) {
        state.damage.push_back("the settings store does not open: " + error);
        // The level stays empty here, and the game trial reads that as -1: if level 3 had been
        // reported, the trial counts as lost as well as corrupt.
        return state;
    }
    using game::SaveManager;
    SaveManager::PlayerProgress progress;
    // -1 marks "no readable progress", which the test below turns into an empty level.
    progress.UnlockedLevel = -1;
    CheckRecord<SaveManager::PlayerProgress>(*store, "PlayerProgress", state, &progress);
    CheckRecord<SaveManager::PlayerUpgrades>(*store, "PlayerUpgrades", state);
    CheckRecord<SaveManager::PlayerInventory>(*store, "PlayerInventory", state);
    CheckRecord<SaveManager::PlayerSetting>(*store, "PlayerSetting", state);
    if (progress.UnlockedLevel >= 0)
        state.unlockedLevel = progress.UnlockedLevel;
    if (store->HasKey("REMOTE_CONFIG_CACHE") &&
        !game::CacheRemoteConfigData::FromJson(store->GetString("REMOTE_CONFIG_CACHE")))
        state.damage.push_back("REMOTE_CONFIG_CACHE does not read as the cache");
    // Looks for keys such as "PlayerProgress.backup"; finding one is damage even if the main
    // record reads well.
    for (const char* key :
         {"PlayerProgress", "PlayerUpgrades", "PlayerInventory", "PlayerSetting", "REMOTE_CONFIG_CACHE"})
        for (const char* mark : {".backup", ".unreadable"})
            if (store->HasKey(std::string(key) + mark))
                state.damage.push_back(std::string("the game kept a damaged ") + key + " under " + key +
                                       mark);
    if (store->HasKey(COUNTER_KEY))
        state.counter = store->GetInt(COUNTER_KEY, -1);
    return state;
}

std::optional<int> TrialChecks::CommittedLevel(const std::string& folder) {
    const fs::path file = fs::path(folder) / engine::SqliteSettingsStore::FILE_NAME;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 2000);
    std::optional<int> level;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'PlayerProgress'", -1, &select,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW && sqlite3_column_type(select, 0) == SQLITE_TEXT) {
        // The text belongs to the statement, so it must be parsed before the finalize below.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        game::SaveManager::PlayerProgress progress;
        if (text != nullptr &&
            engine::ReadJsonText(text, progress, "PlayerProgress", engine::JsonReadMode::Strict))
            level = progress.UnlockedLevel;
    }
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
    return level;
}

} // namespace killtrials
