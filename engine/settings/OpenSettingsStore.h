#pragma once
// Opening the game's settings store without ever stopping the game: the file store when it can
// be used, otherwise an in-memory stand-in for the session and one clear error.

#include <memory>
#include <string>

#include "engine/settings/ISettingsStore.h"
#include "engine/settings/SqliteSettingsStore.h"

namespace engine {

/// Opens `folder`/settings.db (creating the folder and file when missing). If the file is
/// locked, read-only, not a database or damaged, logs one error naming the file and the reason
/// and returns a MemorySettingsStore instead; the file is left untouched. The result's
/// IsPersistent() tells which one it is.
std::unique_ptr<ISettingsStore> OpenSettingsStore(const std::string& folder,
                                                  const SqliteSettingsOptions& options = {});

} // namespace engine
