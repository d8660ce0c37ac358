#pragma once
// A game controller that exists only in SDL (its virtual joystick driver), so that tests can
// plug in, rumble and unplug a device on any machine.

#include <SDL2/SDL.h>

#include <utility>
#include <vector>

namespace testsupport {

/// Holds SDL's controller subsystem while it lives. Plug() attaches the pad, Unplug() detaches
/// it; every rumble SDL sends it is kept as (low, high) motor levels.
class VirtualGamepad {
public:
    VirtualGamepad() { _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
    ~VirtualGamepad() {
        Unplug();
        if (_started)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    bool Started() const { return _started; }
    bool Plug() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualGamepad*>(self)->rumbles.emplace_back(low, high);
            return 0;
        };
        _index = SDL_JoystickAttachVirtualEx(&desc);
        return _index >= 0;
    }
    void Unplug() {
        if (_index >= 0)
            SDL_JoystickDetachVirtual(_index);
        _index = -1;
    }

    std::vector<std::pair<Uint16, Uint16>> rumbles;

private:
    bool _started = false;
    int _index = -1;
};

} // namespace testsupport
