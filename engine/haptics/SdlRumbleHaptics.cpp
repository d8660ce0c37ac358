/*
 * Renders haptic requests on one open SDL device, either a game controller or a plain haptic
 * device. Play and Update both step the scheduler, which calls Fire for each pulse that is due,
 * and Fire picks the SDL call that suits the open device. FeedSdlEvent changes the device as
 * hardware comes and goes. At most one of _controller and _haptic is set, and both are null while
 * nothing can rumble.
 */
#include "engine/haptics/SdlRumbleHaptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {
// Maps 0 to 1 onto SDL's 16-bit range, so 0.5 becomes 32768. Clamping first keeps a strength above
// 1 from wrapping round to a weak one.
Uint16 MotorLevel(float strength) {
    return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
}
} // namespace

std::unique_ptr<SdlRumbleHaptics> SdlRumbleHaptics::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return nullptr;
    // Records what was really started, so that the destructor quits exactly those subsystems and
    // OpenFirstDevice knows whether haptic devices can be listed.
    Uint32 subsystems = SDL_INIT_GAMECONTROLLER;
    // Plain haptic devices are a bonus: a machine without them still has controllers.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0)
        subsystems |= SDL_INIT_HAPTIC;
    std::unique_ptr<SdlRumbleHaptics> rumble(new SdlRumbleHaptics(subsystems));
    // Finding no device is not a failure: the object is still returned, and a later device event
    // can open one.
    if (!rumble->OpenFirstDevice())
        Log::Info("Haptics: no controller or haptic device can rumble; one plugged in later will");
    return rumble;
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
    // The device must be closed while its subsystem is still running.
    CloseDevice();
    SDL_QuitSubSystem(_subsystems);
}

bool SdlRumbleHaptics::OpenFirstDevice() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller == nullptr)
            continue;
        // A controller without rumble is closed again and the search goes on, so a later one can
        // still be chosen.
        if (SDL_GameControllerHasRumble(controller)) {
            _controller = controller;
            const char* name = SDL_GameControllerName(controller);
            _deviceName = name != nullptr ? name : "?";
            Log::Info("Haptics: rumble on controller '" + _deviceName + "'");
            return true;
        }
        SDL_GameControllerClose(controller);
    }
    if ((_subsystems & SDL_INIT_HAPTIC) == 0)
        return false;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic == nullptr)
            continue;
        // SDL_HapticRumblePlay needs a successful SDL_HapticRumbleInit, so a device that fails it
        // is passed over.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            _haptic = haptic;
            const char* name = SDL_HapticName(i);
            _deviceName = name != nullptr ? name : "?";
            Log::Info("Haptics: rumble on device '" + _deviceName + "'");
            return true;
        }
        SDL_HapticClose(haptic);
    }
    return false;
}

void SdlRumbleHaptics::CloseDevice() {
    if (_controller != nullptr)
        SDL_GameControllerClose(_controller);
    if (_haptic != nullptr)
        SDL_HapticClose(_haptic);
    _controller = nullptr;
    _haptic = nullptr;
    _deviceName.clear();
    // Pulses still waiting are dropped, so the rest of a pattern does not start on the device
    // opened next.
    _scheduler.Clear();
}

void SdlRumbleHaptics::FeedSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED:
        // One controller can raise both added events; once the first has opened it, the second
        // does nothing.
        if (!HasDevice())
            OpenFirstDevice();
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED:
        // The event names a joystick, not our handle: ask the controller whether it is still
        // there. (A plain haptic device going away sends no event SDL can tie to it.)
        if (_controller != nullptr && !SDL_GameControllerGetAttached(_controller)) {
            Log::Info("Haptics: controller '" + _deviceName + "' was unplugged");
            CloseDevice();
            OpenFirstDevice();
        }
        break;
    default:
        break;
    }
}

void SdlRumbleHaptics::Play(const HapticRequest& request) {
    _scheduler.Start(request.pattern, request.realTime);
    // The first pulse starts with the call, not at the next frame.
    _scheduler.Advance(request.realTime, [this](const HapticPulse& p) { Fire(p); });
}

// Starts the later pulses of a pattern. A pulse begins at the first frame at or after its start
// time, so its delay is only as exact as the frame rate.
void SdlRumbleHaptics::Update(double realTime) {
    _scheduler.Advance(realTime, [this](const HapticPulse& p) { Fire(p); });
}

void SdlRumbleHaptics::Fire(const HapticPulse& pulse) {
    // Seconds become whole milliseconds, 0.010 giving 10, with a floor of 1 so that a tiny
    // duration does not round to 0. The literal is a long to match what lround returns.
    auto ms = static_cast<Uint32>(std::max(1L, std::lround(pulse.duration * 1000.0f)));
    // With no device open neither branch runs and the pulse is lost, though the scheduler has
    // already moved past it.
    if (_controller != nullptr) {
        SDL_GameControllerRumble(_controller, MotorLevel(pulse.lowStrength), MotorLevel(pulse.highStrength),
                                 ms);
    } else if (_haptic != nullptr) {
        SDL_HapticRumblePlay(_haptic, std::max(pulse.lowStrength, pulse.highStrength), ms);
    }
}

} // namespace engine
