/*
 * Serves settings from memory and writes changes to a SQLite file in batches. Open checks the
 * file, creates the table, prepares the statements and loads the rows into _live, which answers
 * the reads from then on. Setters and deletes change _live at once and note the change in
 * _pending, _moves or _pendingClear; Save replays these in one transaction and forgets them only
 * after the commit. Rows of a type or size the game cannot read are tracked by key in _unreadable
 * and renamed before their key is written. _mutex guards this bookkeeping and the use of the
 * connection after Open.
 */
#include "engine/settings/SqliteSettingsStore.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Why a SQLite call failed, in words a player's bug report can carry.
std::string Reason(sqlite3* db, int rc) {
    std::string text;
    // Extended codes carry the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778
    // & 0xff is 10, SQLITE_IOERR.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        text = "the file is locked by another process";
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        text = "the file or its folder is read-only";
        break;
    case SQLITE_NOTADB:
        text = "the file is not a settings database";
        break;
    case SQLITE_CORRUPT:
        text = "the database is damaged";
        break;
    case SQLITE_CANTOPEN:
        text = "the file cannot be opened or created";
        break;
    case SQLITE_FULL:
        text = "the disk is full";
        break;
    case SQLITE_IOERR:
        text = "a disk read or write failed";
        break;
    default:
        text = "SQLite error";
        break;
    }
    text += " (";
    // sqlite3_errmsg describes the latest call on the connection, so callers fetch the reason
    // before they roll back or close.
    text += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    text += ")";
    return text;
}

// Runs fixed SQL with no parameters, collecting the first column of each row.
int Exec(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    // Steps to the end even when the rows are not wanted, since a statement has done its work only
    // once it reports SQLITE_DONE.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows != nullptr) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            rows->emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(stmt);
    // Folding SQLITE_DONE into SQLITE_OK lets callers chain steps on a single test.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // The length is passed because a string_view need not end in NUL, and SQLITE_TRANSIENT makes
    // SQLite take its own copy of the bytes.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Steps a prepared statement once and makes it ready for the next use.
int StepOnce(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    // A stepped statement refuses new bindings until it is reset. The step's own result is already
    // in rc.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& folder, std::string& error,
                                                               const SqliteSettingsOptions& options) {
    namespace fs = std::filesystem;
    if (folder.empty()) {
        error = "no data folder was given for the settings file";
        return nullptr;
    }
    if (folder.find('\0') != std::string::npos) {
        error = "the data folder name for the settings file holds a NUL character";
        return nullptr;
    }
    // SQLite reads a name beginning with "file:" as a URI whose options (mode=memory, vfs=...)
    // would change what is opened; an absolute path always begins with '/', so the folder's
    // name is only ever a name.
    std::error_code ec;
    fs::path dir = fs::absolute(fs::path(folder), ec);
    if (ec)
        dir = fs::path(folder);
    const std::string path = (dir / FILE_NAME).string();
    auto fail = [&](const std::string& reason) {
        error = "cannot use the settings file " + path + ": " + reason;
        return nullptr;
    };

    // A folder that already exists is not an error here.
    fs::create_directories(dir, ec);
    if (ec)
        return fail("its folder cannot be created (" + ec.message() + ")");
    // A missing file is fine: exists() is then false and SQLite creates the file below.
    auto status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return fail("it exists but is not a regular file");

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it holds the message, so
        // it is read first and closed afterwards.
        std::string reason = Reason(db, rc);
        sqlite3_close_v2(db);
        return fail(reason);
    }
    // From here on the store owns the connection; a failure closes it in the destructor.
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(db, path));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);

    // SQLite quietly opens a file it may not write in read-only mode; a store that cannot save
    // must not pretend to.
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail("the file is read-only");

    // Checked before anything is written, so a damaged file is left exactly as found.
    std::vector<std::string> rows;
    rc = Exec(db, "PRAGMA quick_check", &rows);
    if (rc != SQLITE_OK)
        return fail(Reason(db, rc));
    // An intact database answers with the single row "ok"; otherwise the rows describe the
    // problems found.
    if (rows.size() != 1 || rows[0] != "ok")
        return fail("the database is damaged (quick_check: " +
                    (rows.empty() ? std::string("no answer") : rows[0]) + ")");

    // Write-ahead logging: a commit appends to the log and a crash mid-commit leaves the last
    // committed state; readers never see a half-written save.
    rows.clear();
    rc = Exec(db, "PRAGMA journal_mode=WAL", &rows);
    if (rc != SQLITE_OK)
        return fail(Reason(db, rc));
    if (rows.size() != 1 || rows[0] != "wal")
        return fail("the write-ahead log cannot be used (journal mode " +
                    (rows.empty() ? std::string("?") : rows[0]) + ")");
    // With a write-ahead log, FULL syncs the log at each commit, while NORMAL may lose the latest
    // commits in a power cut but keeps the database consistent.
    rc = Exec(db, options.fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK)
        return fail(Reason(db, rc));

    // Taking the write lock here proves the file is writable now, rather than at the first
    // Save, when falling back would lose the session's changes.
    rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = Exec(db,
                  "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    if (rc == SQLITE_OK)
        rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        std::string reason = Reason(db, rc);
        // Some errors make SQLite roll back by itself; autocommit is 0 only while a transaction is
        // still open.
        if (sqlite3_get_autocommit(db) == 0)
            Exec(db, "ROLLBACK");
        return fail(reason);
    }

    std::string reason;
    // Prepare comes first so that a table of the wrong shape is reported as such before any row is
    // read.
    if (!store->Prepare(reason) || !store->Load(reason))
        return fail(reason);
    return store;
}

SqliteSettingsStore::SqliteSettingsStore(sqlite3* db, std::string path) : _db(db), _path(std::move(path)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    // Statements are finalized before their connection is closed; finalizing a null statement does
    // nothing.
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    sqlite3_finalize(_clear);
    sqlite3_finalize(_rename);
    sqlite3_close_v2(_db);
}

bool SqliteSettingsStore::Prepare(std::string& error) {
    // The column has no declared type, so SQLite keeps each value as it was bound: INTEGER for
    // SetInt, TEXT for SetString. That is how a key remembers which type was written last.
    const struct {
        const char* sql;
        sqlite3_stmt** stmt;
    } statements[] = {
        {"INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
         "excluded.value",
         &_upsert},
        {"DELETE FROM settings WHERE key = ?1", &_delete},
        {"DELETE FROM settings", &_clear},
        {"UPDATE settings SET key = ?2 WHERE key = ?1", &_rename},
    };
    // CREATE TABLE IF NOT EXISTS accepts any existing table called settings, so one without the
    // needed columns or a unique key is caught here, when the SQL is compiled.
    for (const auto& s : statements) {
        int rc = sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            error = "the settings table has an unexpected shape " + Reason(_db, rc);
            return false;
        }
    }
    return true;
}

bool SqliteSettingsStore::Load(std::string& error) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, value FROM settings", -1, &select, nullptr);
    size_t skipped = 0;
    // A failed prepare skips the loop and falls through to the error below. Inside, rc is set back
    // to SQLITE_OK after each row so that the next step runs.
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string_view keyView(key != nullptr ? key : "",
                                 static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 value = sqlite3_column_int64(select, 1);
            // 3000000000 fits SQLite's 64-bit integer but not an int, so such a row counts as
            // unreadable instead of being cut short. Values go straight into _live, not through
            // SetInt, so loading leaves nothing pending.
            if (std::in_range<int>(value))
                _live.Set(keyView, static_cast<int>(value));
            else {
                _unreadable.emplace(keyView);
                ++skipped;
            }
            break;
        }
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            // The byte count is taken after the text was fetched, so it measures that UTF-8 form,
            // and a text with a NUL inside keeps its full length.
            _live.Set(keyView, std::string(text != nullptr ? text : "",
                                           static_cast<size_t>(sqlite3_column_bytes(select, 1))));
            break;
        }
        default:
            // REAL, BLOB or NULL: never written by the game, but kept for whoever wrote it.
            _unreadable.emplace(keyView);
            ++skipped;
            break;
        }
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE)
        rc = SQLITE_OK;
    if (rc != SQLITE_OK)
        error = Reason(_db, rc);
    sqlite3_finalize(select);
    if (skipped > 0)
        Log::Warning("Settings store: skipped " + std::to_string(skipped) + " row(s) of " + _path +
                     " that are neither a 32-bit integer nor a text; they are kept, moved to <key>.unreadable before "
                     "their key is written");
    return rc == SQLITE_OK;
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
    // Takes no lock of its own because _live locks itself; a read therefore does not wait for a
    // Save in progress.
    return _live.GetInt(key, defaultValue);
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return _live.GetString(key, defaultValue);
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    return _live.HasKey(key) || _unreadable.contains(key);
}

// Frees a key whose stored value cannot be read by planning a rename. It does not lock: SetInt,
// SetString and DeleteKey call it with _mutex held, and before they record their own change.
void SqliteSettingsStore::MoveAsideUnreadable(std::string_view key) {
    auto it = _unreadable.find(key);
    if (it == _unreadable.end())
        return;
    std::string target;
    for (long long n = 1;; ++n) {
        target = std::string(key) + ".unreadable" + (n == 1 ? std::string() : "." + std::to_string(n));
        // For key "a" this tries a.unreadable, then a.unreadable.2 and so on. Keys in _pending are
        // ruled out even if deleted, because renames are saved before pending changes: the old row
        // would still be in the way, and the delete would then remove the moved value.
        if (!_live.HasKey(target) && !_unreadable.contains(target) && !_pending.contains(target))
            break;
    }
    _unreadable.erase(it);
    // The new name is unreadable too, so HasKey reports it and a later write to it moves the value
    // on once more.
    _unreadable.insert(target);
    Log::Warning("Settings store: kept the unreadable value of " + std::string(key) + " under " + target);
    _moves.emplace_back(std::string(key), std::move(target));
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(_mutex);
    MoveAsideUnreadable(key);
    _live.Set(key, value);
    // Each key has one entry, so only its last change since the previous save reaches the file.
    _pending.insert_or_assign(std::string(key), SettingsValue(value));
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(_mutex);
    MoveAsideUnreadable(key);
    _live.Set(key, std::string(value));
    _pending.insert_or_assign(std::string(key), SettingsValue(std::string(value)));
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    MoveAsideUnreadable(key);
    _live.DeleteKey(key);
    // An empty optional stands for a deletion; it replaces an unsaved write to the same key.
    _pending.insert_or_assign(std::string(key), std::nullopt);
}

void SqliteSettingsStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _live.DeleteAll();
    // Wiping the table makes earlier changes and renames pointless. Changes made after this call
    // collect in _pending again and are written after the wipe.
    _pending.clear();
    _unreadable.clear();
    _moves.clear();
    _pendingClear = true;
}

size_t SqliteSettingsStore::PendingChanges() const {
    std::lock_guard lock(_mutex);
    // A pending wipe counts as one change; renames are not counted.
    return _pending.size() + (_pendingClear ? 1 : 0);
}

bool SqliteSettingsStore::Save() {
    std::lock_guard lock(_mutex);
    if (_pending.empty() && _moves.empty() && !_pendingClear)
        return true;
    std::string error;
    // The lock is held through the disk write, so no setter can add a change that the clearing
    // below would drop unsaved.
    if (!WritePending(error)) {
        Log::Error("Settings store: saving " + std::to_string(_pending.size() + (_pendingClear ? 1 : 0)) +
                   " change(s) to " + _path + " failed: " + error + "; they stay pending for the next save");
        return false;
    }
    _pending.clear();
    _moves.clear();
    _pendingClear = false;
    return true;
}

// Replays the changes in a fixed order: wipe, renames, then writes and deletes. A rename must come
// before the write to its old key, or the upsert would overwrite the value being kept. The first
// failure stops the later steps, and the rollback leaves the file at its last commit.
bool SqliteSettingsStore::WritePending(std::string& error) {
    int rc = Exec(_db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && _pendingClear)
        rc = StepOnce(_clear);
    // Renames run in the order they were recorded, since one may start from the name an earlier
    // one produced.
    for (size_t i = 0; rc == SQLITE_OK && i < _moves.size(); ++i) {
        BindKey(_rename, _moves[i].first);
        sqlite3_bind_text(_rename, 2, _moves[i].second.data(), static_cast<int>(_moves[i].second.size()),
                          SQLITE_TRANSIENT);
        rc = StepOnce(_rename);
    }
    for (auto it = _pending.begin(); rc == SQLITE_OK && it != _pending.end(); ++it) {
        const auto& [key, change] = *it;
        if (!change) {
            BindKey(_delete, key);
            rc = StepOnce(_delete);
            continue;
        }
        BindKey(_upsert, key);
        // The bound type becomes the stored type, which Load later uses to tell integers from
        // texts.
        if (const int* number = std::get_if<int>(&*change)) {
            sqlite3_bind_int(_upsert, 2, *number);
        } else {
            const auto& text = std::get<std::string>(*change);
            sqlite3_bind_text(_upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        rc = StepOnce(_upsert);
    }
    if (rc == SQLITE_OK)
        rc = Exec(_db, "COMMIT");
    if (rc == SQLITE_OK)
        return true;
    // Read before the rollback, which would replace the connection's message.
    error = Reason(_db, rc);
    if (sqlite3_get_autocommit(_db) == 0)
        Exec(_db, "ROLLBACK");
    return false;
}

} // namespace engine
