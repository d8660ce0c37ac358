#pragma once
// Moves the mediation stand-in's driven clock with the game's frames (headless runs).

#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/core/Runtime.h"
#include "sdk/mediation/StandInMediation.h"

namespace sdk {

/// At the start of every frame, paused or not, the stand-in's clock moves to the runtime's
/// real (unscaled) time and every notification due by then is sent before the frame goes on.
/// Add it before the system that brings the notifications to the main thread, so they are
/// handled in the frame they fall due.
class StandInMediationClock : public engine::EngineSystem {
public:
    explicit StandInMediationClock(std::weak_ptr<StandInMediation> mediation) : _mediation(std::move(mediation)) {}
    void OnFrameBegin(engine::Runtime& runtime) override { Advance(runtime); }
    void OnPausedFrame(engine::Runtime& runtime) override { Advance(runtime); }

private:
    void Advance(engine::Runtime& runtime) {
        if (auto mediation = _mediation.lock())
            mediation->AdvanceClock(runtime.GetTime().UnscaledTime());
    }
    std::weak_ptr<StandInMediation> _mediation;
};

} // namespace sdk
