#pragma once
// Seam through which optional engine services (input, physics, rendering, audio) join the loop.

namespace engine {

class Runtime;

/// A service that takes part in the frame. Each hook names its place in the frame; systems run
/// in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Start of the frame, after queued scene changes: poll input, platform events.
    virtual void OnFrameBegin(Runtime& /*runtime*/) {}
    /// Inside each physics step, after every FixedUpdate: advance the simulation by `dt`
    /// seconds and dispatch contact callbacks.
    virtual void OnPhysicsStep(Runtime& /*runtime*/, float /*dt*/) {}
    /// After Update, timed sequences and the pool's due despawns, before LateUpdate: animation
    /// that follows game code's changes of the frame (the tweens).
    virtual void OnAnimate(Runtime& /*runtime*/) {}
    /// After LateUpdate: cameras settle on their targets.
    virtual void OnLateFrame(Runtime& /*runtime*/) {}
    /// Draw the frame.
    virtual void OnRender(Runtime& /*runtime*/) {}
    /// After deferred destruction, the last step of the frame.
    virtual void OnFrameEnd(Runtime& /*runtime*/) {}
    /// Instead of all of the above while the runtime is paused (the app is in the background):
    /// only what can resume it, such as the window's events, should run here.
    virtual void OnPausedFrame(Runtime& /*runtime*/) {}
};

} // namespace engine
