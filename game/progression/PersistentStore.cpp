/*
 * Chooses one settings store in Awake, owns it, and lends SaveManager a raw pointer to it. An
 * injected store wins; otherwise the data folder is opened, with memory standing in when that
 * folder is not valid. FolderPath stays empty unless a folder was opened.
 */
#include "game/progression/PersistentStore.h"

#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/OpenSettingsStore.h"
#include "game/progression/SaveManager.h"

namespace game {

void PersistentStore::Awake() {
    if (injectedStore) {
        _store = std::move(injectedStore);
    } else {
        const engine::RuntimeOptions& names = GetRuntime().Options();
        engine::DataFolder folder =
            engine::DataFolder::Open(dataDirOverride, names.organisationName, names.applicationName);
        if (folder.IsValid()) {
            _folderPath = folder.Path().string();
            _store = engine::OpenSettingsStore(_folderPath);
        } else {
            _store = std::make_unique<engine::MemorySettingsStore>();
        }
    }
    SaveManager::SetStore(_store.get());
}

void PersistentStore::OnDestroy() {
    // Clears the pointer only while it is still this component's, so a store set by someone else
    // since then stays in place.
    if (SaveManager::Store() == _store.get())
        SaveManager::SetStore(nullptr);
}

} // namespace game
