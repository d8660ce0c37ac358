#pragma once
// The seam between the haptics service and whatever renders vibration (a rumble device,
// a test recorder, nothing).

#include "engine/haptics/HapticPreset.h"

namespace engine {

/// One call of the haptics service as a backend receives it.
struct HapticRequest {
    HapticPreset preset = HapticPreset::Selection;
    HapticPattern pattern;
    double realTime = 0.0; ///< seconds of unscaled time since the runtime started
};

/// Renders haptic requests. Main game thread only.
class IHapticsBackend {
public:
    virtual ~IHapticsBackend() = default;
    /// Short name for logs: "none", "recording", "sdl-rumble".
    virtual const char* Name() const = 0;
    /// True when the device renders both motors at chosen strengths (the rich feedback of
    /// recent phones); callers use shorter cool-downs then.
    virtual bool MeetsAdvancedRequirements() const = 0;
    /// Starts the request's pattern, replacing pulses of an earlier one not yet started.
    virtual void Play(const HapticRequest& request) = 0;
    /// Called once per frame with the unscaled time, to start pulses that are due.
    virtual void Update(double /*realTime*/) {}
};

} // namespace engine
