#pragma once
// The last animation state a stickman body was given through its run and attack operations.

#include <cstdint>

namespace game {

enum class StickmanState : int32_t { idle = 0, running = 1, attacking = 2, die = 3 };

} // namespace game
