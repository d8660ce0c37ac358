#pragma once
// What the boss ending decides from numbers alone: whether a level fights the boss, and the
// multipliers it pays.

namespace game {

/// The boss ending's choices, kept apart from its sequences so each is checked on its own.
class BossEndingRules {
public:
    /// A won boss fight pays this multiplier whatever the crowd's size.
    static constexpr float BOSS_WIN_MULTIPLIER = 10.0f;

    /// Every third level fights the boss (the saved level divisible by the levels per boss);
    /// the others march through break boards. Level 0, the test road, never fights.
    static bool IsBossFight(int unlockedLevel, int levelsPerBoss);
    /// The board march's multiplier for a crowd of `bodies` at the start: log2 of it in single
    /// precision, rounded to the nearest integer, halves to the even one. No body earns 0.
    static float BoardMultiplierFor(int bodies);
    /// The number board `index` absorbs before it breaks: 2^index (capped at 2^30).
    static int BoardBreakValue(int index);
};

} // namespace game
