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
    static void PlayJumpSound() { Call(&ISoundVibration::PlayJumpSound); }
    static void PlayObstacleButtonSound() { Call(&ISoundVibration::PlayObstacleButtonSound); }
    static void PlayHitWoodSound(float pitch, float volume) {
        if (ISoundVibration* manager = Manager())
            manager->PlayHitWoodSound(pitch, volume);
    }
    static void StartGateMusic(const void* gate, const std::string& character) {
        if (ISoundVibration* manager = Manager())
            manager->StartGateMusic(gate, character);
    }
    static void TurnUpGateMusic(const void* gate) {
        if (ISoundVibration* manager = Manager())
            manager->TurnUpGateMusic(gate);
    }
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
