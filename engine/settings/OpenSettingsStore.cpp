/*
 * Tries the SQLite file first; when Open returns null, its error text is logged and an empty
 * in-memory store takes its place, so the caller gets a working store either way.
 */
#include "engine/settings/OpenSettingsStore.h"

#include "engine/log/Log.h"
#include "engine/settings/MemorySettingsStore.h"

namespace engine {

std::unique_ptr<ISettingsStore> OpenSettingsStore(const std::string& folder,
                                                  const SqliteSettingsOptions& options) {
    std::string error;
    if (auto store = SqliteSettingsStore::Open(folder, error, options)) {
        Log::Info("Settings store: " + store->Path());
        return store;
    }
    Log::Error("Settings store: " + error +
               ". Settings are kept in memory for this session and will not be saved; the file was left "
               "as it is.");
    return std::make_unique<MemorySettingsStore>();
}

} // namespace engine
