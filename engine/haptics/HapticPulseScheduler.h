#pragma once
// Turns a haptic pattern into motor commands at the right moments, for backends whose device
// plays one burst at a time.

#include "engine/haptics/HapticPreset.h"

namespace engine {

/// Holds the pulses of the pattern now playing with their absolute start times. A new pattern
/// replaces the pulses of the previous one that have not started yet, so bursts of requests
/// never pile up. Allocates nothing.
class HapticPulseScheduler {
public:
    /// Schedules `pattern` to begin at `now` (seconds).
    void Start(const HapticPattern& pattern, double now) {
        _pattern = pattern;
        _origin = now;
        _next = 0;
    }
    /// Calls `fire(pulse)` for every pulse whose start time is at or before `now`, in order.
    template <class Fn>
    void Advance(double now, Fn&& fire) {
        while (_next < _pattern.count && _origin + _pattern.pulses[_next].delay <= now + 1e-9)
            fire(_pattern.pulses[_next++]);
    }
    /// Pulses still waiting to start.
    int Pending() const { return _pattern.count - _next; }
    void Clear() { _next = _pattern.count; }

private:
    HapticPattern _pattern;
    double _origin = 0.0;
    int _next = 0;
};

} // namespace engine
