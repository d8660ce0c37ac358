#pragma once
// What a fighting group (the crowd, an enemy group, a tower) is doing right now.

#include <cstdint>

namespace game {

enum class BrainState : int32_t {
    Idle = 0,   ///< standing (before the level starts, or celebrating a won fight)
    Run = 1,    ///< running down the road
    Attack = 2, ///< fighting a group, or shooting in ranged mode
    Died = 3,   ///< the count reached zero; never left
};

} // namespace game
