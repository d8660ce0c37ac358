#pragma once
// The settings store on the device: one SQLite file, "settings.db", in the persistent data
// folder. A kill at any moment loses at most the writes not yet saved, and never corrupts it.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/settings/ISettingsStore.h"
#include "engine/settings/MemorySettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqliteSettingsOptions {
    /// How long an open or a save waits for another process's lock before giving up. Kept short
    /// so a second copy of the game holding the file cannot stall the boot.
    int busyTimeoutMs = 2000;
    /// synchronous=FULL (the default) syncs the log at every Save, so a saved value survives a
    /// power cut too, not only a killed process. Saves are rare (a handful per level), so the
    /// sync costs nothing the player sees. NORMAL is kept for the benchmark's comparison.
    bool fullSync = true;
};

/// Every value is held in memory (settings are a few dozen small rows), so reads never touch
/// the disk. Changes since the last Save are held in memory too and written by Save in one
/// transaction of the write-ahead log: a kill before the commit leaves the previous state,
/// a kill after it leaves the new one. Nothing is written anywhere else, and the destructor
/// does not save: the caller decides when settings are worth a disk write. SQL text is fixed;
/// keys and values only ever travel as bound parameters.
class SqliteSettingsStore final : public ISettingsStore {
public:
    static constexpr const char* FILE_NAME = "settings.db";

    /// Opens `folder`/settings.db, creating the folder and the file when missing. Returns null
    /// when the file cannot be used (locked by another process, read-only, not a database,
    /// damaged) and sets `error` to a sentence naming the file and the reason. A file that
    /// fails is never written, truncated or deleted.
    static std::unique_ptr<SqliteSettingsStore> Open(const std::string& folder, std::string& error,
                                                     const SqliteSettingsOptions& options = {});

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;
    bool IsPersistent() const override { return true; }

    const std::string& Path() const { return _path; }
    /// Number of changed keys (plus one for a pending DeleteAll) that the next Save writes.
    size_t PendingChanges() const;

private:
    SqliteSettingsStore(sqlite3* db, std::string path);
    bool Prepare(std::string& error);
    bool Load(std::string& error);
    bool WritePending(std::string& error);
    void MoveAsideUnreadable(std::string_view key);


    mutable std::mutex _mutex;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _clear = nullptr;
    sqlite3_stmt* _rename = nullptr;
    std::string _path;
    MemorySettingsStore _live;
    /// Key -> new value, or nullopt for a deletion; applied after `_pendingClear`.
    std::map<std::string, std::optional<SettingsValue>, std::less<>> _pending;
    bool _pendingClear = false;
    /// Keys of rows this store cannot read (a real, a blob, a null, an integer past 32 bits).
    /// They stay in the file untouched; a write to one of their keys first renames the row to
    /// a free `<key>.unreadable` key, so no value is ever lost to an overwrite.
    std::set<std::string, std::less<>> _unreadable;
    /// Old key -> new key: row renames the next Save applies before its writes.
    std::vector<std::pair<std::string, std::string>> _moves;
};

} // namespace engine
