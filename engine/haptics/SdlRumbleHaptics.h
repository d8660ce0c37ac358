#pragma once
// Haptics on a desktop: rumble of an attached game controller or SDL haptic device.

#include <memory>

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_haptic.h>

#include "engine/haptics/HapticPulseScheduler.h"
#include "engine/haptics/IHapticsBackend.h"

namespace engine {

/// Plays presets as rumble bursts: on a game controller both motors at the pattern's
/// strengths (SDL_GameControllerRumble), else on a simple haptic device one motor at the
/// stronger of the two (SDL_HapticRumblePlay). Holds SDL's controller and haptic subsystems
/// while it lives.
class SdlRumbleHaptics final : public IHapticsBackend {
public:
    /// Opens the first device that can rumble; null (and no subsystem kept) when there is none.
    static std::unique_ptr<SdlRumbleHaptics> OpenFirst();
    ~SdlRumbleHaptics() override;
    SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
    SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

    const char* Name() const override { return "sdl-rumble"; }
    /// Only a two-motor controller renders the patterns' low and high strengths apart.
    bool MeetsAdvancedRequirements() const override { return _controller != nullptr; }
    void Play(const HapticRequest& request) override;
    void Update(double realTime) override;

private:
    SdlRumbleHaptics(SDL_GameController* controller, SDL_Haptic* haptic)
        : _controller(controller), _haptic(haptic) {}
    void Fire(const HapticPulse& pulse);

    SDL_GameController* _controller = nullptr;
    SDL_Haptic* _haptic = nullptr;
    HapticPulseScheduler _scheduler;
};

} // namespace engine
