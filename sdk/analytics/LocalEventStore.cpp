/*
 * Keeps events, user properties and crash records in SQLite tables and writes events and crash
 * records out as JSON lines. Open or OpenInMemory makes the connection, then Initialise creates
 * the tables and settles the pseudo user id before the store is handed over. The methods that
 * write or read rows take _mutex and run prepared statements. The exports hold that lock only
 * while Events or CrashRecords copies the rows, so a slow output stream does not block writers.
 */
#include "sdk/analytics/LocalEventStore.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>

#include <sqlite3.h>

#include "engine/log/Log.h"

namespace sdk {

namespace {

// Joins the general text for the code with the connection's own latest message, which is often
// more specific. A null handle leaves the brackets empty.
std::string Message(sqlite3* db, int rc) {
    return std::string(sqlite3_errstr(rc)) + " (" + (db != nullptr ? sqlite3_errmsg(db) : "") + ")";
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// A prepared statement that finalises itself; values are bound, never spliced into the SQL.
class Statement {
public:
    // If preparing fails, _stmt stays null, which sqlite3_finalize accepts, so the destructor
    // needs no test.
    Statement(sqlite3* db, const char* sql) { _prepared = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return _prepared == SQLITE_OK; }
    // A prepare error comes first, because it is the cause of whatever a later step returned.
    int Code() const { return _prepared != SQLITE_OK ? _prepared : _rc; }
    void Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text during the call. Without it, the temporary
        // strings from dump() in AppendEvent would be gone before the step. Bind indexes start at
        // 1, while the columns in Text and Int start at 0.
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, int64_t value) { sqlite3_bind_int64(_stmt, index, value); }
    int Step() { return _rc = sqlite3_step(_stmt); }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(_stmt, column);
        // The text is copied because SQLite's pointer holds only until the next step; an SQL NULL
        // becomes an empty string.
        return text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _prepared = SQLITE_OK;
    int _rc = SQLITE_OK;
};

std::string NewPseudoUserId() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    // Each of the 32 hex digits carries 4 random bits, 128 in all.
    for (int i = 0; i < 32; ++i)
        id += "0123456789abcdef"[digit(device)];
    return id;
}

std::string EventDate(int64_t micros) {
    std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm utc{};
    // UTC keeps the day independent of the machine's time zone. 86400000000 microseconds are 86400
    // seconds, which gives "19700102".
    gmtime_r(&seconds, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &utc);
    return text;
}

nlohmann::json ParseOr(const std::string& text, nlohmann::json fallback) {
    // The false turns parse exceptions off, so a damaged column yields the fallback and the rest
    // of the rows can still be read.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    return parsed.is_discarded() ? fallback : parsed;
}

} // namespace

nlohmann::json LocalEventStore::ParamsJson(const std::vector<EventParameter>& params) {
    nlohmann::json list = nlohmann::json::array();
    for (const EventParameter& p : params) {
        nlohmann::json value = nlohmann::json::object();
        // Each value object gets exactly one member, named after the type held: an int64_t 4 under
        // the name "level" becomes {"key":"level","value":{"int_value":4}}.
        if (const auto* i = std::get_if<int64_t>(&p.value))
            value["int_value"] = *i;
        else if (const auto* d = std::get_if<double>(&p.value))
            value["double_value"] = *d;
        else
            value["string_value"] = std::get<std::string>(p.value);
        list.push_back({{"key", p.name}, {"value", value}});
    }
    return list;
}

std::unique_ptr<LocalEventStore> LocalEventStore::Open(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::absolute(fs::path(folder), ec);
    if (folder.empty() || ec) {
        error = "no usable data folder for the analytics queue";
        return nullptr;
    }
    // If the folder cannot be made, the open below fails and reports it.
    fs::create_directories(dir, ec);
    // An absolute path starts with '/', so SQLite never reads it as a "file:" URI.
    const std::string path = (dir / FILE_NAME).string();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // The message has to be built before the close, since it reads from the handle. SQLite
        // usually returns a handle even when opening fails, and that handle must still be closed.
        error = "cannot open the analytics queue " + path + ": " + Message(db, rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // From here the store owns the connection, so the early return below closes it through the
    // destructor.
    std::unique_ptr<LocalEventStore> store(new LocalEventStore(db, true));
    std::string why;
    if (!store->Initialise(why)) {
        error = "cannot use the analytics queue " + path + ": " + why;
        return nullptr;
    }
    return store;
}

std::unique_ptr<LocalEventStore> LocalEventStore::OpenInMemory() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    std::unique_ptr<LocalEventStore> store(new LocalEventStore(db, false));
    std::string why;
    // Unlike Open, a failure is only logged and the store is still returned, so the result is
    // never null.
    if (!store->Initialise(why))
        engine::Log::Error("the in-memory analytics queue cannot be made: " + why);
    return store;
}

LocalEventStore::LocalEventStore(sqlite3* db, bool persistent) : _db(db), _persistent(persistent) {}

LocalEventStore::~LocalEventStore() { sqlite3_close_v2(_db); }

bool LocalEventStore::Initialise(std::string& error) {
    // Waits up to two seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(_db, 2000);
    if (_persistent) {
        // A commit appends to the write-ahead log and is flushed to the disk before it returns:
        // an event reported as logged is on the disk even if the process dies a moment later.
        int rc = Exec(_db, "PRAGMA journal_mode=WAL");
        if (rc == SQLITE_OK)
            rc = Exec(_db, "PRAGMA synchronous=FULL");
        if (rc != SQLITE_OK) {
            error = Message(_db, rc);
            return false;
        }
    }
    // IF NOT EXISTS lets this run at every start without touching stored rows; it also means that
    // a column added here would not appear in an existing file. AUTOINCREMENT never hands out a
    // sequence number twice, even after rows are deleted.
    int rc = Exec(_db,
                  "CREATE TABLE IF NOT EXISTS events (seq INTEGER PRIMARY KEY AUTOINCREMENT, origin TEXT NOT NULL, "
                  "name TEXT NOT NULL, timestamp_us INTEGER NOT NULL, params TEXT NOT NULL, "
                  "user_properties TEXT NOT NULL);"
                  "CREATE TABLE IF NOT EXISTS user_properties (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL, "
                  "set_timestamp_us INTEGER NOT NULL);"
                  "CREATE TABLE IF NOT EXISTS crash_records (seq INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT "
                  "NULL, key TEXT NOT NULL, text TEXT NOT NULL, timestamp_us INTEGER NOT NULL);"
                  "CREATE TABLE IF NOT EXISTS install (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);");
    if (rc != SQLITE_OK) {
        error = Message(_db, rc);
        return false;
    }
    Statement read(_db, "SELECT value FROM install WHERE name = 'pseudo_user_id'");
    // A stored id is reused. Otherwise a new one is made, and failing to save it fails the whole
    // set-up, because an unsaved id would be different at the next start.
    if (read.Ok() && read.Step() == SQLITE_ROW) {
        _pseudoUserId = read.Text(0);
    } else {
        _pseudoUserId = NewPseudoUserId();
        Statement write(_db, "INSERT INTO install (name, value) VALUES ('pseudo_user_id', ?1)");
        write.Bind(1, _pseudoUserId);
        if (write.Step() != SQLITE_DONE) {
            error = Message(_db, write.Code());
            return false;
        }
    }
    return true;
}

// The caller must already hold _mutex. Locking here would deadlock AppendEvent, as std::mutex
// cannot be taken twice by one thread.
nlohmann::json LocalEventStore::UserPropertiesLocked() const {
    nlohmann::json list = nlohmann::json::array();
    Statement read(_db, "SELECT name, value, set_timestamp_us FROM user_properties ORDER BY name");
    while (read.Ok() && read.Step() == SQLITE_ROW)
        list.push_back({{"key", read.Text(0)},
                        {"value", {{"string_value", read.Text(1)}, {"set_timestamp_micros", read.Int(2)}}}});
    return list;
}

std::optional<int64_t> LocalEventStore::AppendEvent(const std::string& origin, const std::string& name,
                                                    int64_t timestampMicros,
                                                    const std::vector<EventParameter>& params) {
    // One lock spans the property snapshot, the insert and the row id query. Without it, another
    // thread's insert could slip in before sqlite3_last_insert_rowid and this caller would get the
    // wrong sequence number.
    std::lock_guard lock(_mutex);
    Statement insert(_db, "INSERT INTO events (origin, name, timestamp_us, params, user_properties) "
                          "VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, origin);
    insert.Bind(2, name);
    insert.Bind(3, timestampMicros);
    insert.Bind(4, ParamsJson(params).dump());
    // The properties are stored with the row as text, so a later SetUserProperty leaves earlier
    // events unchanged.
    insert.Bind(5, UserPropertiesLocked().dump());
    // No transaction is open, so SQLite commits the row within this step, and SQLITE_DONE means it
    // is stored.
    if (!insert.Ok() || insert.Step() != SQLITE_DONE) {
        engine::Log::Error("analytics queue: the event '" + name + "' could not be stored: " +
                           Message(_db, insert.Code()));
        return std::nullopt;
    }
    // seq is an INTEGER PRIMARY KEY, which SQLite treats as the row id itself.
    return sqlite3_last_insert_rowid(_db);
}

bool LocalEventStore::SetUserProperty(const std::string& name, const std::string& value, int64_t timestampMicros) {
    std::lock_guard lock(_mutex);
    // name is the primary key, so setting a property again hits the conflict branch; "excluded" is
    // the row that was offered. Setting a value to 3 and then to 4 leaves one row with 4 and the
    // later timestamp.
    Statement upsert(_db, "INSERT INTO user_properties (name, value, set_timestamp_us) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (name) DO UPDATE SET value = excluded.value, "
                          "set_timestamp_us = excluded.set_timestamp_us");
    upsert.Bind(1, name);
    upsert.Bind(2, value);
    upsert.Bind(3, timestampMicros);
    if (!upsert.Ok() || upsert.Step() != SQLITE_DONE) {
        engine::Log::Error("analytics queue: the user property '" + name + "' could not be stored: " +
                           Message(_db, upsert.Code()));
        return false;
    }
    return true;
}

bool LocalEventStore::AppendCrashRecord(const std::string& kind, const std::string& key, const std::string& text,
                                        int64_t timestampMicros) {
    std::lock_guard lock(_mutex);
    Statement insert(_db, "INSERT INTO crash_records (kind, key, text, timestamp_us) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, kind);
    // An empty key is bound as empty text, not as NULL, so the NOT NULL column accepts it.
    insert.Bind(2, key);
    insert.Bind(3, text);
    insert.Bind(4, timestampMicros);
    if (!insert.Ok() || insert.Step() != SQLITE_DONE) {
        engine::Log::Error("analytics queue: a crash-report record could not be stored: " +
                           Message(_db, insert.Code()));
        return false;
    }
    return true;
}

std::vector<StoredEvent> LocalEventStore::Events() const {
    std::lock_guard lock(_mutex);
    std::vector<StoredEvent> events;
    Statement read(_db, "SELECT seq, origin, name, timestamp_us, params, user_properties FROM events ORDER BY seq");
    // The values fill StoredEvent by position, so the SELECT's column order and the struct's field
    // order must change together. A failed prepare or step ends the loop and returns the rows read
    // so far.
    while (read.Ok() && read.Step() == SQLITE_ROW)
        events.push_back({read.Int(0), read.Text(1), read.Text(2), read.Int(3),
                          ParseOr(read.Text(4), nlohmann::json::array()),
                          ParseOr(read.Text(5), nlohmann::json::array())});
    return events;
}

std::vector<StoredCrashRecord> LocalEventStore::CrashRecords() const {
    std::lock_guard lock(_mutex);
    std::vector<StoredCrashRecord> records;
    Statement read(_db, "SELECT seq, kind, key, text, timestamp_us FROM crash_records ORDER BY seq");
    while (read.Ok() && read.Step() == SQLITE_ROW)
        records.push_back({read.Int(0), read.Text(1), read.Text(2), read.Text(3), read.Int(4)});
    return records;
}

void LocalEventStore::ExportJsonLines(std::ostream& out, const ExportInfo& info) const {
    // Events returns a copy, so events appended during the export are not in it. _pseudoUserId
    // needs no lock, being written only in Initialise.
    for (const StoredEvent& e : Events()) {
        // nlohmann::json sorts object members by name, so the line starts with "app_info" whatever
        // the order here.
        nlohmann::json line = {
            {"event_date", EventDate(e.timestampMicros)},
            {"event_timestamp", e.timestampMicros},
            {"event_name", e.name},
            {"event_params", e.params},
            {"user_pseudo_id", _pseudoUserId},
            {"user_properties", e.userProperties},
            {"platform", info.platform},
            {"app_info", {{"id", info.appId}, {"version", info.appVersion}}},
            {"collected_by", e.origin},
        };
        // dump() without an indent escapes line breaks inside strings, which keeps each event on
        // one line.
        out << line.dump() << '\n';
    }
}

void LocalEventStore::ExportCrashJsonLines(std::ostream& out) const {
    for (const StoredCrashRecord& r : CrashRecords()) {
        nlohmann::json line = {{"kind", r.kind}, {"timestamp", r.timestampMicros}, {"text", r.text}};
        // Records without a key leave the member out instead of writing an empty one.
        if (!r.key.empty())
            line["key"] = r.key;
        out << line.dump() << '\n';
    }
}

} // namespace sdk
