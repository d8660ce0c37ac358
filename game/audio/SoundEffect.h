#pragma once
// The effect clips of the sound and vibration manager, and where each one is found.

#include <cstddef>

namespace game {

/// One slot per effect clip the manager plays; the clip of a slot is the resource
/// "Sound/" + SoundEffectName(slot).
enum class SoundEffect : int {
    FightBoss,
    Run,
    GateGrow,
    UnitDie,
    ArrowFly,
    ChangeToArrow,
    Jump,
    BossHit,
    ObstacleButtonActivate,
    HitWood,
    CoinReward,
    CoinFly,
    OnStair,
    TreasureWin,
    OpenTreasure,
    Win,
    Lose,
    BossWin,
    Firework,
    CollectHuman,
    ButtonClicked,
    PrizeOpenedPanel,
};

inline constexpr size_t SOUND_EFFECT_COUNT = static_cast<size_t>(SoundEffect::PrizeOpenedPanel) + 1;

/// The clip's name under "Sound/" ("GateGrow", ...).
inline const char* SoundEffectName(SoundEffect effect) {
    static constexpr const char* NAMES[SOUND_EFFECT_COUNT] = {
        "FightBoss",  "Run",  "GateGrow",    "UnitDie",          "ArrowFly",   "ChangeToArrow", "Jump",
        "BossHit",    "ObstacleButtonActivate", "HitWood",   "CoinReward", "CoinFly", "OnStair",
        "TreasureWin", "OpenTreasure", "Win", "Lose", "BossWin", "Firework", "CollectHuman",
        "ButtonClicked", "PrizeOpenedPanel"};
    return NAMES[static_cast<size_t>(effect)];
}

} // namespace game
