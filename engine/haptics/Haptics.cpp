#include "engine/haptics/Haptics.h"

#include "engine/haptics/NoHaptics.h"
#include "engine/haptics/SdlRumbleHaptics.h"
#include "engine/runtime/Runtime.h"

namespace engine {

Haptics::Haptics(std::unique_ptr<IHapticsBackend> backend)
    : _backend(backend != nullptr ? std::move(backend) : std::make_unique<NoHaptics>()) {}

std::unique_ptr<IHapticsBackend> Haptics::DetectBackend() {
    if (auto rumble = SdlRumbleHaptics::OpenFirst())
        return rumble;
    return std::make_unique<NoHaptics>();
}

void Haptics::Play(HapticPreset preset) {
    HapticRequest request;
    request.preset = preset;
    request.pattern = HapticPatternFor(preset);
    request.realTime = _realTime;
    _backend->Play(request);
}

void Haptics::OnFrameBegin(Runtime& runtime) {
    _realTime = runtime.GetTime().UnscaledTime();
    _backend->Update(_realTime);
}

} // namespace engine
