/*
 * Wraps level numbers past the last authored level back into the looping range.
 */
#include "game/level/LevelLoop.h"

#include "game/core/GameConstants.h"

namespace game {

int MapLevelIntoLoop(int levelNumber) {
    if (levelNumber <= GameConstants::MAX_LEVEL)
        return levelNumber;
    int loopLength = GameConstants::MAX_LEVEL - GameConstants::START_LOOP_LEVEL + 1;
    // Level 95: (95 - 40 - 1) % 40 + 1 = 15.
    return (levelNumber - GameConstants::MAX_LEVEL - 1) % loopLength + GameConstants::START_LOOP_LEVEL;
}

} // namespace game
