/*
 * Builds the pulse pattern for each preset and gives the preset its name. The patterns are written
 * as literal lists that Make copies into the fixed array of a HapticPattern, so the result is a
 * value the caller owns. Pulses must be listed by rising delay, because the scheduler stops at the
 * first one not yet due.
 */
#include "engine/haptics/HapticPreset.h"

#include <initializer_list>

namespace engine {

namespace {
// Copies the pulses in list order and drops those beyond MAX_PULSES, so a longer list loses its
// tail instead of writing past the array.
HapticPattern Make(std::initializer_list<HapticPulse> pulses) {
    HapticPattern p;
    for (const HapticPulse& pulse : pulses)
        if (p.count < HapticPattern::MAX_PULSES)
            p.pulses[p.count++] = pulse;
    return p;
}
} // namespace

HapticPattern HapticPatternFor(HapticPreset preset) {
    // Short crisp ticks for UI and light hits, longer heavy bursts for bad news: what a player
    // knows from phone feedback, rendered on two rumble motors.
    switch (preset) {
    case HapticPreset::Selection:
        // The numbers are delay, duration, low strength and high strength: here 10 ms on the
        // high-frequency motor alone.
        return Make({{0.0f, 0.010f, 0.0f, 0.35f}});
    case HapticPreset::Success:
        return Make({{0.0f, 0.020f, 0.3f, 0.6f}, {0.10f, 0.030f, 0.5f, 0.9f}});
    case HapticPreset::Warning:
        return Make({{0.0f, 0.030f, 0.6f, 0.6f}, {0.15f, 0.030f, 0.6f, 0.6f}});
    case HapticPreset::Failure:
        // Delays count from the pattern's start, not from the previous pulse: the bursts run 0 to
        // 0.04, 0.08 to 0.12 and 0.16 to 0.21 seconds, with 0.04 of silence between them.
        return Make({{0.0f, 0.040f, 0.8f, 0.9f}, {0.08f, 0.040f, 0.8f, 0.9f}, {0.16f, 0.050f, 1.0f, 0.9f}});
    case HapticPreset::LightImpact:
        return Make({{0.0f, 0.015f, 0.2f, 0.5f}});
    case HapticPreset::MediumImpact:
        return Make({{0.0f, 0.020f, 0.5f, 0.7f}});
    case HapticPreset::HeavyImpact:
        return Make({{0.0f, 0.030f, 1.0f, 0.8f}});
    case HapticPreset::RigidImpact:
        return Make({{0.0f, 0.010f, 0.3f, 1.0f}});
    case HapticPreset::SoftImpact:
        return Make({{0.0f, 0.040f, 0.6f, 0.2f}});
    }
    // A value outside the enum gives a pattern with no pulses, which plays nothing.
    return {};
}

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return "Selection";
    case HapticPreset::Success:
        return "Success";
    case HapticPreset::Warning:
        return "Warning";
    case HapticPreset::Failure:
        return "Failure";
    case HapticPreset::LightImpact:
        return "LightImpact";
    case HapticPreset::MediumImpact:
        return "MediumImpact";
    case HapticPreset::HeavyImpact:
        return "HeavyImpact";
    case HapticPreset::RigidImpact:
        return "RigidImpact";
    case HapticPreset::SoftImpact:
        return "SoftImpact";
    }
    return "Unknown";
}

} // namespace engine
