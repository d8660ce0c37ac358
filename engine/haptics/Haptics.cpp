/*
 * Turns a preset into a request with its pattern and a start time, and passes it to the backend.
 * OnFrameBegin stores the unscaled time that Play stamps on requests, so both calls give the
 * backend the same clock.
 */
#include "engine/haptics/Haptics.h"

#include <SDL2/SDL_error.h>

#include <string>

#include "engine/haptics/NoHaptics.h"
#include "engine/haptics/SdlRumbleHaptics.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// Null is replaced here so that the other methods can use _backend unchecked.
Haptics::Haptics(std::unique_ptr<IHapticsBackend> backend)
    : _backend(backend != nullptr ? std::move(backend) : std::make_unique<NoHaptics>()) {}

std::unique_ptr<IHapticsBackend> Haptics::DetectBackend() {
    if (auto rumble = SdlRumbleHaptics::Open())
        return rumble;
    Log::Info(std::string("Haptics: SDL's controller support did not start (") + SDL_GetError() +
              "); no vibration");
    return std::make_unique<NoHaptics>();
}

void Haptics::Play(HapticPreset preset) {
    HapticRequest request;
    request.preset = preset;
    request.pattern = HapticPatternFor(preset);
    // This is the time of the latest frame start, or 0 before the first frame.
    request.realTime = _realTime;
    _backend->Play(request);
}

void Haptics::OnFrameBegin(Runtime& runtime) {
    _realTime = runtime.GetTime().UnscaledTime();
    _backend->Update(_realTime);
}

} // namespace engine
