#pragma once
// Opens the player's data folder and settings store at boot and hands the store to the saved
// records for the rest of the process.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/device/DataFolder.h"
#include "engine/settings/ISettingsStore.h"

namespace game {

/// Lives on an object that survives scene changes. A store that cannot be opened (locked,
/// read-only, damaged) falls back to memory for the session with one logged error: the game
/// plays on, the damaged file is left as it is.
class PersistentStore : public engine::Component {
public:
    /// Folder given on the command line; empty: the user data folder of the names in the
    /// runtime's options.
    std::string dataDirOverride;
    /// Set by tests to use a store of their own instead of opening the folder.
    std::unique_ptr<engine::ISettingsStore> injectedStore;

    void Awake() override;
    void OnDestroy() override;

    engine::ISettingsStore& Store() { return *_store; }
    const std::string& FolderPath() const { return _folderPath; }

private:
    std::unique_ptr<engine::ISettingsStore> _store;
    std::string _folderPath;
};

} // namespace game
