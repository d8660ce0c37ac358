#pragma once
// The short sounds and vibrations the screens ask for, by the name of the moment.

#include <string>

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

    // The road's objects. Silent until the sound manager gives them their clips.
    /// A jump pad launched its first stickman (once per pad and level).
    virtual void PlayJumpSound() {}
    /// A stickman pressed a bridge's button.
    virtual void PlayObstacleButtonSound() {}
    /// A wooden box broke; `pitch` in [0.9, 1.1], `volume` 0.7.
    virtual void PlayHitWoodSound(float pitch, float volume) { (void)pitch; (void)volume; }
    /// The music gate `gate` of `character` was built: its clips start looping silently (once
    /// per gate; `gate` identifies it in the calls that follow and lives as long as the level).
    virtual void StartGateMusic(const void* gate, const std::string& character) { (void)gate; (void)character; }
    /// The crowd passed that gate with music on: it is heard from its next clip.
    virtual void TurnUpGateMusic(const void* gate) { (void)gate; }
};

} // namespace game
