#pragma once
// What the boss is doing, as his animator plays it.

namespace game {

/// The boss's animation states. Idle, Run and Attack loop; Hit plays once and hands back to the
/// state it interrupted; Die plays once and holds its last pose (he lies on the road).
enum class BossState { Idle = 0, Run = 1, Attack = 2, Hit = 3, Die = 4 };
constexpr int BOSS_STATE_COUNT = 5;

/// The state's animation parameter name: "Idle", "Run", "Attack", "Hit", "Die".
constexpr const char* BossStateName(BossState state) {
    switch (state) {
    case BossState::Idle: return "Idle";
    case BossState::Run: return "Run";
    case BossState::Attack: return "Attack";
    case BossState::Hit: return "Hit";
    case BossState::Die: return "Die";
    }
    return "Idle";
}

} // namespace game
