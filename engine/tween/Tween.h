#pragma once
// One running animation of the tween service: timing, delay, loops, callbacks and control.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Sequence;
class TweenManager;

/// How a tween with several loops plays each new loop.
enum class LoopType {
    Restart,     ///< jump back to the start value
    Yoyo,        ///< play backwards, then forwards again
    Incremental, ///< carry on from the end value, adding the same change again (value tweens only;
                 ///< a sequence treats it as Restart)
};

/// Base of every tween (value tweens and sequences). Times are seconds; the clock is game time
/// (scaled) unless SetRealTime(true). A tween is driven by the TweenManager it was added to, or,
/// once put into a Sequence, by that sequence. Game code holds tweens through TweenHandle.
///
/// Callback order within one frame: OnStart (first frame after the delay), OnStepComplete as each
/// loop ends, OnUpdate after the frame's advance, OnComplete when the last loop ends, then OnKill
/// (which also runs for Kill()). A tween whose target object was destroyed is dropped silently:
/// none of its callbacks runs again and nothing of the target is touched. A callback that throws
/// is logged and the tween goes on; a getter or setter that throws ends its tween, logged.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- Options ------------------------------------------------------------------------
    void SetEase(Ease ease) { _ease = ease; }
    /// Seconds to wait before the first loop; ignored once the tween has started.
    void SetDelay(float seconds);
    /// `loops` plays in all (-1 or any negative value: forever; 0 counts as 1).
    void SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is an offset from the value the tween starts at.
    void SetRelative(bool relative = true) { _relative = relative; }
    /// Advances on real (unscaled) time, so it runs while the game's time scale is 0.
    void SetRealTime(bool realTime = true) { _realTime = realTime; }
    /// Kill-by-target key and liveness: once `target` is destroyed the tween is dropped silently.
    void SetTarget(const Object* target);
    /// Kill-by-target key only (any address, e.g. a Transform or an opaque id).
    void SetTarget(const void* id);
    /// Object whose destruction ends the tween silently, besides the target (the GameObject of
    /// a tweened Transform). Does not change the kill key.
    void SetLifetimeAnchor(const Object* object);
    void SetId(std::string id) { _id = std::move(id); }

    void SetOnStart(Callback fn) { _onStart = std::move(fn); }
    void SetOnUpdate(Callback fn) { _onUpdate = std::move(fn); }
    void SetOnStepComplete(Callback fn) { _onStepComplete = std::move(fn); }
    void SetOnComplete(Callback fn) { _onComplete = std::move(fn); }
    void SetOnKill(Callback fn) { _onKill = std::move(fn); }

    Ease GetEase() const { return _ease; }
    LoopType GetLoopType() const { return _loopType; }
    int Loops() const { return _loops; }
    float Delay() const { return static_cast<float>(_delay); }
    bool IsRelative() const { return _relative; }
    bool IsRealTime() const { return _realTime; }
    const void* Target() const { return _target; }
    const std::string& Id() const { return _id; }

    // --- Control ------------------------------------------------------------------------
    void Pause() { _playing = false; }
    void Play() { _playing = true; }
    /// Jumps to the end (the end of the current loop for endless loops), runs OnComplete and
    /// ends the tween. Nested tweens are completed through their sequence.
    void Complete();
    /// Ends the tween where it is (runs OnKill), or completes it first when `complete`.
    void Kill(bool complete = false);

    /// Not yet ended: neither completed nor killed.
    bool IsActive() const { return _active; }
    /// Active and not paused (also while waiting for its delay).
    bool IsPlaying() const { return _active && _playing; }
    bool IsStarted() const { return _started; }
    /// Reached its end through playing or Complete().
    bool IsComplete() const { return _completed; }
    /// Part of a sequence (driven by it, not by the manager).
    bool IsNested() const { return _parent != nullptr; }
    /// Seconds played since the delay ended, over all loops.
    float Elapsed() const;
    /// Seconds of one loop, or of all loops with `includeLoops` (-1 when endless). No delay.
    float Duration(bool includeLoops = false) const;
    int CompletedLoops() const { return _completedLoops; }

protected:
    Tween() = default;

    /// Length of one loop, seconds.
    virtual double LoopDuration() const = 0;
    /// Captures start values at the moment the tween first plays; false when it cannot run.
    virtual bool Startup() = 0;
    /// Shows the tween at `to` seconds into loop `loop` (yoyo already folded in), coming from
    /// `from`. Sequences fire the callbacks met on the way when `callbacks` is set; the one at
    /// exactly `from` only with `fromInclusive`.
    virtual void Render(double from, double to, int loop, bool fromInclusive, bool callbacks) = 0;
    /// Whether everything the tween writes to still exists.
    virtual bool TargetsAlive() const {
        return (!_hasTargetAnchor || _targetAnchor.IsAlive()) && (!_hasLifeAnchor || _lifeAnchor.IsAlive());
    }
    /// Called by Render when a target turned out to be gone: the tween is then dropped.
    void MarkLost() { _lost = true; }
    bool Lost() const { return _lost; }
    /// Runs a game callback; a throw is logged and the tween goes on.
    static void Invoke(const Callback& callback);

private:
    friend class Sequence;
    friend class TweenManager;

    /// Root tweens: advances by `dt` seconds (delay first), then runs the frame's callbacks.
    void Advance(double dt);
    /// Nested tweens: puts the tween at `t` seconds of its span (delay included).
    void SeekNested(double t, bool callbacks);
    bool Begin(bool callbacks);
    /// Moves the playhead forward by `remaining`; returns true when the last loop ended.
    bool WalkForward(double remaining, bool callbacks, bool stopAtLoopEnd);
    void WalkBackward(double position, bool callbacks);
    void RenderStretch(double from, double to, bool callbacks);
    void DoComplete();
    void Finish();
    /// Ends without any callback (the target is gone).
    void Drop() { _active = false; }
    double Position() const { return _loop * LoopDuration() + _loopPos; }
    /// Delay plus all loops; nested tweens always have a finite number of loops.
    double Span() const { return _delay + (_loops < 0 ? 1 : _loops) * LoopDuration(); }

    Ease _ease = Ease::OutQuad;
    LoopType _loopType = LoopType::Restart;
    int _loops = 1;
    double _delay = 0.0;
    bool _relative = false;
    bool _realTime = false;
    const void* _target = nullptr;
    Ref<Object> _targetAnchor;
    Ref<Object> _lifeAnchor;
    bool _hasTargetAnchor = false;
    bool _hasLifeAnchor = false;
    std::string _id;
    Callback _onStart, _onUpdate, _onStepComplete, _onComplete, _onKill;

    Tween* _parent = nullptr;
    bool _active = true;
    bool _playing = true;
    bool _started = false;
    bool _completed = false;
    bool _lost = false;
    bool _updating = false;
    bool _completeRequested = false;
    bool _fromInclusive = true;
    double _delayElapsed = 0.0;
    int _loop = 0;
    double _loopPos = 0.0;
    int _completedLoops = 0;
};

} // namespace engine
