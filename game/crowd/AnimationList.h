#pragma once
// The stickman body's flip-book animations by name.

#include <cstdint>

namespace game {

enum class AnimationList : int32_t {
    Idle = 0,
    IdleBow = 1,
    Running = 2,
    RunningBow = 3,
    AttackPunch = 4,
    AttackKick = 5,
    BossHit = 6,
};

} // namespace game
