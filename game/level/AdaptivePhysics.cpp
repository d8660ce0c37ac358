/*
 * Counts frames over a window of unscaled time, then sets the engine's physics step from the
 * resulting rate. Until the first window closes, the engine keeps the step that Start reads.
 */
#include "game/level/AdaptivePhysics.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace game {

float AdaptivePhysics::StepForFrameRate(float framesPerSecond) {
    float step = FLUID_STEP;
    if (framesPerSecond < SLOW_BELOW_FPS)
        step = SLOW_STEP;
    else if (framesPerSecond < FLUID_FROM_FPS)
        step = MIDDLE_STEP;
    // Only the slow choice is changed here, from 0.05 to 0.04.
    return std::clamp(step, MIN_STEP, MAX_STEP);
}

void AdaptivePhysics::Start() {
    physicTimestep = GetRuntime().GetTime().FixedDeltaTime();
}

void AdaptivePhysics::Update() {
    if (m_timeCounter < m_refreshTime) {
        m_timeCounter += GetRuntime().GetTime().UnscaledDeltaTime();
        ++m_frameCounter;
        return;
    }
    // The update that closes the window adds neither its frame nor its time. 15 frames in 0.5 s
    // give 30, which already picks the middle step.
    m_lastFramerate = static_cast<float>(m_frameCounter) / m_timeCounter;
    m_frameCounter = 0;
    m_timeCounter = 0.0f;
    SetPhysicsTimeStepBasedOnFPS();
}

float AdaptivePhysics::SetPhysicsTimeStepBasedOnFPS() {
    physicTimestep = StepForFrameRate(m_lastFramerate);
    GetRuntime().GetTime().SetFixedDeltaTime(physicTimestep);
    return physicTimestep;
}

} // namespace game
