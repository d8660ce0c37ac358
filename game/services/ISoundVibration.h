#pragma once
// The short sounds and vibrations the screens ask for, by the name of the moment.

#include <string>

#include "engine/haptics/HapticPreset.h"

namespace engine {
class GameObject;
}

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

    // The gameplay's moments. A stand-in that records only the screens' calls may leave these
    // silent.
    /// The crowd grew by a positive number.
    virtual void PlayGateGrowSound() {}
    /// A stickman died on the road (throttled, rising in pitch over a fast series).
    virtual void PlayUnitDieSound() {}
    /// The crowd started (true) or stopped (false) running.
    virtual void PlayRunLoopSound(bool /*isOn*/) {}
    virtual void PlayChangeToArrowSound() {}
    /// A volley of arrows left the archers or a tower.
    virtual void PlayArrowFlySound() {}
    virtual void PlayJumpSound() {}
    virtual void PlayObstacleButtonSound() {}
    virtual void PlayHitWoodSound() {}
    /// A stair step climbed or a board given way; callers pass 0.7 + 0.05 x the step's number.
    virtual void PlayRunStairSound(float /*pitch*/) {}
    virtual void PlayStickmanOnStairSound() {}
    virtual void PlayTreasureWinSound() {}
    virtual void PlayOpenTreasure() {}
    /// Sounds 0.1 s after the call.
    virtual void PlayFireworkSound() {}
    /// The boss fight's loop starts (true) or stops (false).
    virtual void PlayFightBossLoopSound(bool /*isOn*/) {}
    virtual void PlayBossHitSound() {}
    virtual void PlayBossWinSound() {}
    /// The music gate `gate` of `character` was built: its clips start looping silently (once
    /// per gate; the gate object carries them for as long as the level lives).
    virtual void StartGateMusic(engine::GameObject& gate, const std::string& character) {
        (void)gate;
        (void)character;
    }
    /// The crowd passed that gate with music on: it is heard from its next clip.
    virtual void TurnUpGateMusic(engine::GameObject& gate) { (void)gate; }
};

} // namespace game
