#pragma once
// Finds what is wrong with a level's stage data before anyone plays it: a file the game cannot
// read, names it has no template for, objects standing off the road, an ending the crowd can
// never reach. The game itself still loads such a level safely (it skips or falls back); this
// says where and why, for the level designer.

#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace game {

class StageData;

/// One finding: the file, the object (empty for the level as a whole) and the reason.
struct LevelProblem {
    std::string file;
    std::string object;
    std::string reason;
};

/// Stateless checks over the game's resources. Allocates; O(objects + segments).
class LevelLint {
public:
    /// How far off the centre line an object may stand: the road is 12 units wide.
    static constexpr float ROAD_HALF_WIDTH = 6.0f;

    /// Checks the stage data of level `stageID` as the game would load it (a missing file is a
    /// finding too: every level in the authored range should exist).
    static std::vector<LevelProblem> CheckLevel(const engine::Resources& resources, int stageID);
    /// Checks an already read stage data; `file` names it in the findings.
    static std::vector<LevelProblem> CheckData(const engine::Resources& resources, const StageData& data,
                                               const std::string& file);
};

} // namespace game
