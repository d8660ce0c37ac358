#pragma once
// The key-value settings store the game keeps its saved records and counters in: integers and
// texts under text keys, persisted only when Save is called.

#include <string>
#include <string_view>

namespace engine {

/// Keys share one namespace and a key holds one value at a time: the last Set wins and brings
/// its type along. Reading a key as the other type (GetInt on a text) returns the default, as
/// does reading a missing key. Writes are visible to reads at once; only Save makes them
/// survive the process. Implementations are safe to call from any thread.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    /// True when the key holds a value of either type, or a value the store cannot read (which
    /// it keeps: a write to such a key first moves the old value to a backup key).
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    /// Commits every change since the last Save in one step: after a crash either all of them
    /// or none are stored. Returns false (and logs why) when they could not be stored; they then
    /// stay pending for the next Save.
    virtual bool Save() = 0;

    /// False for a store that forgets everything when the process ends: the in-memory store of
    /// unit tests, or the stand-in used for a session whose settings file could not be opened.
    virtual bool IsPersistent() const = 0;
};

} // namespace engine
