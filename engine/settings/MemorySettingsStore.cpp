/*
 * Keeps settings in an ordered map behind one mutex, which each method that touches the map holds
 * for its whole run. Both setters go through Set, and the getters copy the value out under the
 * lock, so no caller holds a reference into the map.
 */
#include "engine/settings/MemorySettingsStore.h"

namespace engine {

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    // get_if yields null when the key holds a text, which turns a type mismatch into the default.
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void MemorySettingsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool MemorySettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    return _values.find(key) != _values.end();
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it != _values.end())
        _values.erase(it);
}

void MemorySettingsStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _values.clear();
}

void MemorySettingsStore::Set(std::string_view key, SettingsValue value) {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    // Assigning the variant replaces the type along with the value. The key is copied into a
    // std::string only when it is new.
    if (it != _values.end())
        it->second = std::move(value);
    else
        _values.emplace(std::string(key), std::move(value));
}

size_t MemorySettingsStore::Count() const {
    std::lock_guard lock(_mutex);
    return _values.size();
}

} // namespace engine
