#pragma once
// The short sounds and vibrations the screens ask for, by the name of the moment.

#include "engine/haptics/HapticPreset.h"

namespace game {

/// Implemented by the sound and vibration manager once it joins the game (it owns the clips,
/// the voice pool, the throttles and the player's sound and vibration switches); tests record
/// the calls. Every call is fire and forget.
class ISoundVibration {
public:
    virtual ~ISoundVibration() = default;
    virtual void PlayWinSound() = 0;
    /// The coins of a reward start flying.
    virtual void PlayCoinrewardSound() = 0;
    /// One coin arrived at the counter.
    virtual void PlayCoinFlySound() = 0;
    virtual void PlayButtonUISound() = 0;
    /// A reward panel opened.
    virtual void PlayPrizeOpenPanelSound() = 0;
    virtual void PlayLoseSound() = 0;
    virtual void Vibrate(engine::HapticPreset preset) = 0;
    // The endings' moments; silent unless a manager plays them.
    /// A row of the pyramid stepped onto a stair, a board broke, the group marched a step.
    virtual void PlayRunStairSound(float /*pitch*/) {}
    virtual void PlayFireworkSound() {}
    /// The pyramid went over every stair to the chest.
    virtual void PlayTreasureWinSound() {}
    virtual void PlayOpenTreasure() {}
    virtual void PlayStickmanOnStairSound() {}
    /// A volley of arrows left a shooter.
    virtual void PlayArrowFlySound() {}
};

} // namespace game
