#pragma once
// Holds the window loop to a target frame rate and measures the real time each frame took.

#include <chrono>

namespace engine {

/// Call Tick() once per frame, after presenting. It sleeps away what is left of the frame's
/// time slot (nothing when vsync already waited) and returns the real seconds since the
/// previous Tick, which the loop feeds to Runtime::Frame.
class FramePacer {
public:
    explicit FramePacer(int targetFps = 60) { SetTargetFps(targetFps); }
    /// 0 or less: no limit.
    void SetTargetFps(int fps);
    float Tick();
    /// Seconds per frame the pacer aims at (0: unlimited).
    double TargetPeriod() const { return _period; }

private:
    using Clock = std::chrono::steady_clock;
    double _period = 1.0 / 60.0;
    Clock::time_point _last = Clock::now();
    Clock::time_point _deadline = Clock::now();
    bool _started = false;
};

} // namespace engine
