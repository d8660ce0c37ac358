#pragma once
// The stand-in services' local queue: every accepted analytics and attribution event, the user
// properties and the crash-report records, in one SQLite file of the data folder, exportable as
// JSON lines shaped like the analytics warehouse export.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/analytics/EventParameter.h"

struct sqlite3;

namespace sdk {

/// Fields every exported line carries besides the event itself.
struct ExportInfo {
    std::string platform = "LINUX";
    std::string appId = "com.tarvik.crowdrun";
    std::string appVersion;
};

/// One stored event, as read back.
struct StoredEvent {
    int64_t sequence = 0;       ///< order of arrival, from 1
    std::string origin;         ///< "analytics" or "attribution"
    std::string name;
    int64_t timestampMicros = 0; ///< microseconds since the Unix epoch
    nlohmann::json params;       ///< warehouse form: [{"key":..,"value":{"int_value":..}}]
    nlohmann::json userProperties; ///< the user properties set when the event arrived
};

/// One crash-report record: a custom key, a log line or a non-fatal report.
struct StoredCrashRecord {
    int64_t sequence = 0;
    std::string kind; ///< "custom_key", "log" or "non_fatal"
    std::string key;  ///< the custom key's name, else empty
    std::string text;
    int64_t timestampMicros = 0;
};

/// Write-ahead log with synchronous=FULL: each Append commits before it returns, so a record
/// whose Append returned a sequence survives a kill of the process at any later moment. Every
/// value reaches SQLite as a bound parameter. Safe to call from any thread (one lock).
class LocalEventStore {
public:
    /// The file name inside the data folder.
    static constexpr const char* FILE_NAME = "analytics_queue.db";

    /// Opens or creates `folder`/analytics_queue.db. Null with `error` set when the file cannot
    /// be used (it is then left untouched).
    static std::unique_ptr<LocalEventStore> Open(const std::string& folder, std::string& error);
    /// A store that lives in memory only (tests, a data folder that cannot be used).
    static std::unique_ptr<LocalEventStore> OpenInMemory();
    ~LocalEventStore();
    LocalEventStore(const LocalEventStore&) = delete;
    LocalEventStore& operator=(const LocalEventStore&) = delete;

    /// Commits the event; its sequence number, or nothing (logged) when it could not be stored.
    /// The event carries a copy of the user properties as they are now.
    std::optional<int64_t> AppendEvent(const std::string& origin, const std::string& name, int64_t timestampMicros,
                                       const std::vector<EventParameter>& params);
    /// Commits a user property (replacing its earlier value).
    bool SetUserProperty(const std::string& name, const std::string& value, int64_t timestampMicros);
    bool AppendCrashRecord(const std::string& kind, const std::string& key, const std::string& text,
                           int64_t timestampMicros);

    std::vector<StoredEvent> Events() const;
    std::vector<StoredCrashRecord> CrashRecords() const;
    /// The install's pseudo user id: made once, kept in the file.
    std::string PseudoUserId() const { return _pseudoUserId; }
    bool IsPersistent() const { return _persistent; }

    /// Writes every event as one JSON object a line, oldest first. O(events).
    void ExportJsonLines(std::ostream& out, const ExportInfo& info) const;
    /// Writes every crash-report record as one JSON object a line.
    void ExportCrashJsonLines(std::ostream& out) const;

    /// The warehouse form of one parameter list.
    static nlohmann::json ParamsJson(const std::vector<EventParameter>& params);

private:
    LocalEventStore(sqlite3* db, bool persistent);
    bool Initialise(std::string& error);
    nlohmann::json UserPropertiesLocked() const;

    mutable std::mutex _mutex;
    sqlite3* _db = nullptr;
    bool _persistent = false;
    std::string _pseudoUserId;
};

} // namespace sdk
