#include "engine/haptics/SdlRumbleHaptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {
constexpr Uint32 SUBSYSTEMS = SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;

Uint16 MotorLevel(float strength) {
    return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
}
} // namespace

std::unique_ptr<SdlRumbleHaptics> SdlRumbleHaptics::OpenFirst() {
    if (SDL_InitSubSystem(SUBSYSTEMS) != 0)
        return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller == nullptr)
            continue;
        if (SDL_GameControllerHasRumble(controller)) {
            Log::Info(std::string("Haptics: rumble on controller '") +
                      (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?") + "'");
            return std::unique_ptr<SdlRumbleHaptics>(new SdlRumbleHaptics(controller, nullptr));
        }
        SDL_GameControllerClose(controller);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic == nullptr)
            continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            Log::Info(std::string("Haptics: rumble on device '") +
                      (SDL_HapticName(i) ? SDL_HapticName(i) : "?") + "'");
            return std::unique_ptr<SdlRumbleHaptics>(new SdlRumbleHaptics(nullptr, haptic));
        }
        SDL_HapticClose(haptic);
    }
    SDL_QuitSubSystem(SUBSYSTEMS);
    return nullptr;
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
    if (_controller != nullptr)
        SDL_GameControllerClose(_controller);
    if (_haptic != nullptr)
        SDL_HapticClose(_haptic);
    SDL_QuitSubSystem(SUBSYSTEMS);
}

void SdlRumbleHaptics::Play(const HapticRequest& request) {
    _scheduler.Start(request.pattern, request.realTime);
    // The first pulse starts with the call, not at the next frame.
    _scheduler.Advance(request.realTime, [this](const HapticPulse& p) { Fire(p); });
}

void SdlRumbleHaptics::Update(double realTime) {
    _scheduler.Advance(realTime, [this](const HapticPulse& p) { Fire(p); });
}

void SdlRumbleHaptics::Fire(const HapticPulse& pulse) {
    auto ms = static_cast<Uint32>(std::max(1L, std::lround(pulse.duration * 1000.0f)));
    if (_controller != nullptr) {
        SDL_GameControllerRumble(_controller, MotorLevel(pulse.lowStrength), MotorLevel(pulse.highStrength),
                                 ms);
    } else if (_haptic != nullptr) {
        SDL_HapticRumblePlay(_haptic, std::max(pulse.lowStrength, pulse.highStrength), ms);
    }
}

} // namespace engine
