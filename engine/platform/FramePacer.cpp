/*
 * Paces a loop against a deadline that moves on one period per Tick, so a slightly late frame is
 * made up by shorter sleeps afterwards.
 */
#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine {

void FramePacer::SetTargetFps(int fps) {
    _period = fps > 0 ? 1.0 / static_cast<double>(fps) : 0.0;
}

float FramePacer::Tick() {
    Clock::time_point now = Clock::now();
    if (!_started) {
        _started = true;
        _last = now;
        _deadline = now;
        // The first Tick has no earlier one to measure from, so it returns the nominal frame time.
        return static_cast<float>(_period > 0.0 ? _period : 1.0 / 60.0);
    }
    if (_period > 0.0) {
        auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_period));
        _deadline += period;
        if (_deadline > now) {
            std::this_thread::sleep_until(_deadline);
            // Read again so that dt includes the sleep.
            now = Clock::now();
        } else if (now - _deadline > period * 4) {
            // Far behind (a stall, a debugger): start counting again from now, do not race.
            _deadline = now;
        }
    }
    float dt = std::chrono::duration<float>(now - _last).count();
    _last = now;
    return dt;
}

} // namespace engine
