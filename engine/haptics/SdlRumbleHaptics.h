#pragma once
// Haptics on a desktop: rumble of an attached game controller or SDL haptic device, including
// one plugged in while the game runs.

#include <memory>
#include <string>

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_haptic.h>

#include "engine/haptics/HapticPulseScheduler.h"
#include "engine/haptics/IHapticsBackend.h"
#include "engine/platform/ISdlEventListener.h"

namespace engine {

/// Plays presets as rumble bursts: on a game controller both motors at the pattern's
/// strengths (SDL_GameControllerRumble), else on a simple haptic device one motor at the
/// stronger of the two (SDL_HapticRumblePlay). Holds SDL's controller (and, where it starts,
/// haptic) subsystems while it lives. Registered as a listener of the window's events it
/// follows hot-plugging: a device plugged in while none rumbles is opened, and when the one in
/// use is unplugged the next one is looked for. Main game thread only.
class SdlRumbleHaptics final : public IHapticsBackend, public ISdlEventListener {
public:
    /// Starts the subsystems and opens the first device that can rumble, logging one line:
    /// which device, or that none is attached yet. Null (nothing kept) when SDL's controller
    /// subsystem cannot start.
    static std::unique_ptr<SdlRumbleHaptics> Open();
    ~SdlRumbleHaptics() override;
    SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
    SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

    const char* Name() const override { return "sdl-rumble"; }
    /// Only a two-motor controller renders the patterns' low and high strengths apart.
    bool MeetsAdvancedRequirements() const override { return _controller != nullptr; }
    void Play(const HapticRequest& request) override;
    void Update(double realTime) override;

    /// Whether a device is open now; requests without one are dropped.
    bool HasDevice() const { return _controller != nullptr || _haptic != nullptr; }
    /// The open device's name, empty when there is none.
    const std::string& DeviceName() const { return _deviceName; }

    /// Device added and removed events; everything else is ignored.
    void FeedSdlEvent(const SDL_Event& event) override;

private:
    explicit SdlRumbleHaptics(Uint32 subsystems) : _subsystems(subsystems) {}
    /// Opens the first controller with rumble, else the first haptic device that rumbles.
    bool OpenFirstDevice();
    void CloseDevice();
    void Fire(const HapticPulse& pulse);

    Uint32 _subsystems;
    SDL_GameController* _controller = nullptr;
    SDL_Haptic* _haptic = nullptr;
    std::string _deviceName;
    HapticPulseScheduler _scheduler;
};

} // namespace engine
