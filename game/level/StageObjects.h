#pragma once
// Creating a level's track objects from their (identifier, record) pairs, and gathering them
// back into pairs for an authoring tool.

#include <vector>

#include "game/level/StageObjectData.h"

namespace engine {
class GameObject;
class Resources;
class World;
} // namespace engine

namespace game {

class IStageObject;

/// Spawns a copy of the template "LevelObjects/" + `entry.ObjectID` at the scene's root (its
/// Awake runs at once) and hands `entry.ObjectData` to the copy's IStageObject before the copy's
/// first frame. Null, silently, when no such template is registered; a template without an
/// IStageObject component is kept as built and logs one error.
engine::GameObject* SpawnStageObject(engine::Resources& resources, const StageObjectData& entry);

/// SpawnStageObject for every entry, in list order; unknown identifiers are skipped. Returns the
/// copies made.
std::vector<engine::GameObject*> SpawnStageObjects(engine::Resources& resources,
                                                   const std::vector<StageObjectData>& entries);

/// ExportData of every object, in order, keeping the pairs that have an identifier (objects
/// marked to be ignored give none).
std::vector<StageObjectData> ExportStageObjects(const std::vector<IStageObject*>& objects);

/// Every stage object in the world, active or not, in the world's object order.
std::vector<IStageObject*> FindStageObjects(const engine::World& world);

} // namespace game
