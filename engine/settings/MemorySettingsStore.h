#pragma once
// Settings kept in memory only: the store of unit tests, and the stand-in for a session whose
// settings file could not be opened.

#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "engine/settings/ISettingsStore.h"

namespace engine {

/// One stored value: an integer or a text.
using SettingsValue = std::variant<int, std::string>;

class MemorySettingsStore final : public ISettingsStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    /// Nothing to commit: always true.
    bool Save() override { return true; }
    bool IsPersistent() const override { return false; }

    /// Stores a value of either type (used when loading a file's rows).
    void Set(std::string_view key, SettingsValue value);
    size_t Count() const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, SettingsValue, std::less<>> _values;
};

} // namespace engine
