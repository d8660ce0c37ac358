#pragma once
// Game time: scale, scaled and unscaled frame time, the physics step and frame counting.

#include <cstdint>

namespace engine {

/// The clock the loop advances. Inside a physics step DeltaTime() reads the step length, as
/// components expect in FixedUpdate. All values are seconds.
class Time {
public:
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

    /// Scaled seconds of this frame (the step length inside a physics step).
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    /// Seconds of game time since start (scaled).
    double GameTime() const { return _inFixedStep ? _fixedTime : _time; }
    /// Seconds of game time at this frame, also inside a physics step.
    double FrameTime() const { return _time; }
    /// Seconds since start, ignoring the time scale.
    double UnscaledTime() const { return _unscaledTime; }
    double FixedTime() const { return _fixedTime; }

    float FixedDeltaTime() const { return _fixedDeltaTime; }
    /// Physics step length; may change at run time, takes effect at the next step.
    void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds > 1e-5f ? seconds : 1e-5f; }
    /// Longest scaled time one frame may feed to the physics accumulator.
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }

    int64_t FrameCount() const { return _frameCount; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    bool InFixedStep() const { return _inFixedStep; }
    /// Number of physics steps run since start.
    int64_t FixedStepCount() const { return _fixedStepCount; }

private:
    friend class Runtime;
    float _timeScale = 1.0f;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _fixedTime = 0.0;
    float _fixedDeltaTime = 0.02f;
    float _maximumDeltaTime = 1.0f / 3.0f;
    int64_t _frameCount = 0;
    int64_t _fixedStepCount = 0;
    int _targetFrameRate = -1;
    bool _inFixedStep = false;
    double _accumulator = 0.0;
};

} // namespace engine
