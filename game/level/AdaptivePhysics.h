#pragma once
// Keeps the crowd's physics affordable on slow phones: picks the physics step length from the
// frame rate measured over every half second.

#include "engine/core/Component.h"

namespace game {

/// One per play scene. Counts rendered frames against real time (unscaled, so a paused game
/// under an ad or a slow-motion moment does not read as a slow phone) and every
/// `m_refreshTime` seconds sets the physics step: 25 steps a second below 30 frames a second,
/// 35 from 30 to below 50, 50 from 50 up.
class AdaptivePhysics : public engine::Component {
public:
    /// Step lengths in seconds, and the range every choice is clamped to.
    static constexpr float SLOW_STEP = 0.05f;
    static constexpr float MIDDLE_STEP = 1.0f / 35.0f;
    static constexpr float FLUID_STEP = 0.02f;
    static constexpr float MIN_STEP = 0.02f;
    static constexpr float MAX_STEP = 0.04f;
    static constexpr float SLOW_BELOW_FPS = 30.0f;
    static constexpr float FLUID_FROM_FPS = 50.0f;

    /// The step length chosen for a measured frame rate, already clamped (so a slow phone gets
    /// 0.04 s, not 0.05 s).
    static float StepForFrameRate(float framesPerSecond);

    void Start() override;
    void Update() override;

    /// Sets the step from the last measured rate and returns it.
    float SetPhysicsTimeStepBasedOnFPS();

    float LastFramerate() const { return m_lastFramerate; }
    float PhysicTimestep() const { return physicTimestep; }

    /// Seconds of frames counted before each new measurement.
    float m_refreshTime = 0.5f;

private:
    int m_frameCounter = 0;
    float m_timeCounter = 0.0f;
    float m_lastFramerate = 0.0f;
    float physicTimestep = 0.0f;
};

} // namespace game
