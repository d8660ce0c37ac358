#pragma once
// A haptics backend that keeps every request, for tests and bots that check feedback.

#include <cstddef>
#include <vector>

#include "engine/haptics/IHapticsBackend.h"

namespace engine {

/// Records every request in order; renders nothing. Whether it claims the advanced
/// requirements is settable so that both cool-down paths of a caller can be tested.
class RecordingHaptics final : public IHapticsBackend {
public:
    explicit RecordingHaptics(bool meetsAdvancedRequirements = false)
        : _advanced(meetsAdvancedRequirements) {}

    const char* Name() const override { return "recording"; }
    bool MeetsAdvancedRequirements() const override { return _advanced; }
    void SetMeetsAdvancedRequirements(bool advanced) { _advanced = advanced; }
    void Play(const HapticRequest& request) override { _calls.push_back(request); }

    const std::vector<HapticRequest>& Calls() const { return _calls; }
    size_t Count(HapticPreset preset) const {
        size_t n = 0;
        for (const auto& c : _calls)
            n += c.preset == preset ? 1 : 0;
        return n;
    }
    void Clear() { _calls.clear(); }

private:
    bool _advanced;
    std::vector<HapticRequest> _calls;
};

} // namespace engine
