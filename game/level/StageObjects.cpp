/*
 * Converts between a level's object entries and live objects. Spawning builds the template an
 * entry names and hands the entry's text to its IStageObject, which alone interprets it; exporting
 * asks each object for its identifier and text again. FindStageObjects gives a list in the form
 * ExportStageObjects takes.
 */
#include "game/level/StageObjects.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "game/core/GameConstants.h"
#include "game/level/IStageObject.h"

namespace game {

engine::GameObject* SpawnStageObject(engine::Resources& resources, const StageObjectData& entry) {
    const std::string path = std::string(GameConstants::STAGEOBJECT_PATH) + entry.ObjectID;
    // An unknown identifier yields null without a log here, and SpawnStageObjects skips it.
    if (!resources.HasTemplate(path))
        return nullptr;
    engine::GameObject* copy = resources.Instantiate(path);
    if (copy == nullptr)
        return nullptr; // the failing factory has been logged by Resources
    IStageObject* object = copy->GetComponent<IStageObject>();
    if (object == nullptr)
        object = copy->GetComponentInChildren<IStageObject>(true);
    if (object == nullptr) {
        engine::Log::Error("Template '" + path +
                           "' has no stage object component; its record is not applied");
        // The copy already exists, so it is still returned and counts as spawned.
        return copy;
    }
    object->ImportData(entry.ObjectData);
    return copy;
}

std::vector<engine::GameObject*> SpawnStageObjects(engine::Resources& resources,
                                                   const std::vector<StageObjectData>& entries) {
    std::vector<engine::GameObject*> spawned;
    spawned.reserve(entries.size());
    for (const StageObjectData& entry : entries)
        if (engine::GameObject* copy = SpawnStageObject(resources, entry))
            spawned.push_back(copy);
    // Can be shorter than the entries, so an index here need not match one there.
    return spawned;
}

std::vector<StageObjectData> ExportStageObjects(const std::vector<IStageObject*>& objects) {
    std::vector<StageObjectData> out;
    for (IStageObject* object : objects) {
        if (object == nullptr)
            continue;
        std::optional<std::string> id;
        std::optional<std::string> data;
        object->ExportData(id, data);
        // Without an identifier the object is left out; with one but no data, its text is empty.
        if (!id)
            continue;
        out.push_back(StageObjectData{*id, data.value_or(std::string())});
    }
    return out;
}

std::vector<IStageObject*> FindStageObjects(const engine::World& world) {
    return world.FindObjectsOfType<IStageObject>(true);
}

} // namespace game
