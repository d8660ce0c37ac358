#pragma once
// The haptics service: plays named vibration presets on the device's backend.

#include <memory>

#include "engine/haptics/HapticPreset.h"
#include "engine/haptics/IHapticsBackend.h"
#include "engine/core/EngineSystem.h"

namespace engine {

/// Joins the frame as an EngineSystem (`rt.AddSystem(std::make_unique<Haptics>(...))`) so that
/// multi-pulse presets are stepped on the unscaled clock. The game decides whether vibration
/// is switched on and how often it fires; this service plays what it is asked.
class Haptics : public EngineSystem {
public:
    /// Uses `backend`, or the backend of a device without vibration when null.
    explicit Haptics(std::unique_ptr<IHapticsBackend> backend = nullptr);

    /// SDL rumble (waiting for a device to be plugged in when none is; register it with the
    /// window's events for that), or none with one logged line when SDL's controller support
    /// does not start. Window mode only: headless runs pass a RecordingHaptics or nothing.
    static std::unique_ptr<IHapticsBackend> DetectBackend();

    /// Plays `preset` now.
    void Play(HapticPreset preset);
    /// Whether the device meets the advanced haptics requirements (see IHapticsBackend).
    bool MeetsAdvancedRequirements() const { return _backend->MeetsAdvancedRequirements(); }
    IHapticsBackend& Backend() { return *_backend; }

    void OnFrameBegin(Runtime& runtime) override;

private:
    std::unique_ptr<IHapticsBackend> _backend;
    double _realTime = 0.0;
};

} // namespace engine
