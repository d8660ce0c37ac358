#pragma once
// The named vibration patterns the game asks for, and the pulses each one is made of.

#include <array>

namespace engine {

/// The usual phone feedback kinds. The game uses Selection, LightImpact and Failure.
enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

/// One motor burst: starts `delay` seconds after the pattern, lasts `duration` seconds, with the
/// strengths of the low-frequency (heavy) and high-frequency (crisp) motors in [0, 1].
struct HapticPulse {
    float delay = 0.0f;
    float duration = 0.0f;
    float lowStrength = 0.0f;
    float highStrength = 0.0f;
};

/// A preset's pulses in start order. Fixed capacity, so playing a preset allocates nothing.
struct HapticPattern {
    static constexpr int MAX_PULSES = 4;
    std::array<HapticPulse, MAX_PULSES> pulses{};
    int count = 0;
    /// Seconds from the first pulse's start to the last pulse's end.
    float Length() const {
        float end = 0.0f;
        for (int i = 0; i < count; ++i)
            end = end > pulses[i].delay + pulses[i].duration ? end : pulses[i].delay + pulses[i].duration;
        return end;
    }
};

/// The pulses of `preset`.
HapticPattern HapticPatternFor(HapticPreset preset);
/// "Selection", "LightImpact", ...
const char* HapticPresetName(HapticPreset preset);

} // namespace engine
