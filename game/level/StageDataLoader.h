#pragma once
// Reads a level's stage data resource, and picks the level to build when one is missing or
// damaged (level 0 stands in, as the level maker expects).

#include <string>
#include <string_view>

#include "game/level/StageData.h"

namespace engine {
class Resources;
}

namespace game {

enum class StageDataReadResult {
    Loaded,    ///< read in full
    Missing,   ///< no such resource (nothing logged)
    Malformed, ///< the file exists but does not hold a stage data (one error logged)
};

/// Reads the stage data resource at `path` ("LevelData2/StageData_Lv_7") into `out`. A file
/// that is not JSON, not a stage data object, has a member of the wrong kind or a negative road
/// length is Malformed: one error names the resource, its file and the reason, and `out` is
/// left empty. Allocates; O(size of the file).
StageDataReadResult ReadStageData(const engine::Resources& resources, std::string_view path, StageData& out);

/// The resource path of level `stageID`: GameConstants::STAGEDATA_PATH() followed by the decimal
/// number without padding. The prefix is read at every call (remote configuration may reset it).
std::string StageDataPath(int stageID);

/// The stage data to build for `stageID`. A missing level silently gives level 0; a malformed
/// one logs its error and gives level 0; when level 0 is missing too, one error is logged and
/// the level is empty (no road, no ending, no objects). `builtStageID`, when given, receives
/// the level actually read (-1 for the empty level).
StageData LoadStageData(const engine::Resources& resources, int stageID, int* builtStageID = nullptr);

} // namespace game
