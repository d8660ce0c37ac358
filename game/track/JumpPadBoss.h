#pragma once
// The jump pad built into the boss ending: the same row of springboards, shown only on boss
// levels. Its hop is higher, and when the crowd's main body crosses it the whole crowd shrinks,
// so the giant at the end of the road looks the bigger.

#include "game/track/JumpPad.h"

namespace game {

/// Part of the boss ending's template, not of the level's data: exporting it yields no entry.
/// Set up like a JumpPad when it first becomes active.
class JumpPadBoss : public JumpPad {
public:
    /// Height of the hop this pad gives.
    static constexpr float BOSS_JUMP_POWER = 7.0f;
    /// The crowd root's uniform scale after the crossing, and the seconds it takes.
    static constexpr float CROWD_SCALE = 0.3f;
    static constexpr float CROWD_SCALE_SECONDS = 0.3f;

    JumpPadBoss() { _isIgnoreSave = true; }

    /// A stickman body hops (power 7); the crowd's main body shrinks the crowd root.
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
