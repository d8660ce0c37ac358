#pragma once
// What happened during one level, for analytics: which level, how far, how long, the last
// track object used.

#include <string>

namespace game {

struct SessionData {
    int StageID = 0;                      ///< the level number played (unmapped: 41, not 1)
    float DistanceTraveledPercent = 0.0f; ///< crowd z / level length, while running
    float TimePlayedInSec = 0.0f;         ///< seconds of running
    /// Identifier of the last track object the crowd used. Before any was used it reads
    /// "none", so the lose event's step_id always carries a value.
    std::string StepId = "none";
};

} // namespace game
