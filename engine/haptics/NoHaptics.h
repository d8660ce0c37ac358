#pragma once
// The haptics backend of a device that cannot vibrate.

#include "engine/haptics/IHapticsBackend.h"

namespace engine {

/// The backend of a device without vibration: accepts every request and does nothing.
class NoHaptics final : public IHapticsBackend {
public:
    const char* Name() const override { return "none"; }
    bool MeetsAdvancedRequirements() const override { return false; }
    void Play(const HapticRequest& /*request*/) override {}
};

} // namespace engine
