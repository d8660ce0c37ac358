#pragma once
// The screens' one door to sounds and vibration: whatever manager is set, or silence.

#include "engine/haptics/HapticPreset.h"
#include "game/core/Singleton.h"
#include "game/services/ISoundVibration.h"

namespace game {

/// Static entry points over the current runtime's sound and vibration manager (each runtime
/// has its own). With none set every call does nothing.
class SoundVibration {
public:
    static void SetManager(ISoundVibration* manager) { ManagerSlot::Instance().manager = manager; }
    static ISoundVibration* Manager() { return ManagerSlot::Instance().manager; }

    static void PlayWinSound() { Call(&ISoundVibration::PlayWinSound); }
    static void PlayCoinrewardSound() { Call(&ISoundVibration::PlayCoinrewardSound); }
    static void PlayCoinFlySound() { Call(&ISoundVibration::PlayCoinFlySound); }
    static void PlayButtonUISound() { Call(&ISoundVibration::PlayButtonUISound); }
    static void PlayPrizeOpenPanelSound() { Call(&ISoundVibration::PlayPrizeOpenPanelSound); }
    static void PlayLoseSound() { Call(&ISoundVibration::PlayLoseSound); }
    static void PlayRunStairSound(float pitch) {
        if (ISoundVibration* manager = Manager())
            manager->PlayRunStairSound(pitch);
    }
    static void PlayFireworkSound() { Call(&ISoundVibration::PlayFireworkSound); }
    static void PlayTreasureWinSound() { Call(&ISoundVibration::PlayTreasureWinSound); }
    static void PlayOpenTreasure() { Call(&ISoundVibration::PlayOpenTreasure); }
    static void PlayStickmanOnStairSound() { Call(&ISoundVibration::PlayStickmanOnStairSound); }
    static void PlayArrowFlySound() { Call(&ISoundVibration::PlayArrowFlySound); }
    static void Vibrate(engine::HapticPreset preset) {
        if (ISoundVibration* manager = Manager())
            manager->Vibrate(preset);
    }

private:
    struct ManagerSlot : Singleton<ManagerSlot> {
        ISoundVibration* manager = nullptr;
    };
    static void Call(void (ISoundVibration::*operation)()) {
        if (ISoundVibration* manager = Manager())
            (manager->*operation)();
    }
};

} // namespace game
