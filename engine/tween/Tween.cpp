/*
 * Moves a playhead through a tween's delay and loops and passes the stretches it covers to the
 * derived class's Render. A top-level tween is driven by Advance with time steps, a nested one by
 * SeekNested with positions; both call Begin on first use and then walk. `_loop` and `_loopPos`
 * hold the playhead. Callbacks can end the tween at any point, so `_active` and `_lost` are tested
 * again after they run. Completion asked for during an update waits until the walk is over.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {
// Float time steps that land a hair short of a loop's end still count as reaching it.
constexpr double TIME_EPSILON = 1e-9;
} // namespace

// Exceptions stop here; one escaping would leave a walk half done and `_updating` set.
void Tween::Invoke(const Callback& callback) {
    if (!callback)
        return;
    try {
        callback();
    } catch (const std::exception& ex) {
        Log::Exception(std::string("Tween callback failed: ") + ex.what());
    } catch (...) {
        Log::Exception("Tween callback failed with an unknown error");
    }
}

void Tween::SetDelay(float seconds) {
    if (_started)
        return;
    _delay = std::max(0.0, static_cast<double>(seconds));
}

void Tween::SetLoops(int loops, LoopType type) {
    if (_parent != nullptr && loops < 0) {
        Log::Warning("Tween: a tween inside a sequence cannot loop forever; it plays once");
        loops = 1;
    }
    // All negative counts become -1 and 0 becomes 1, so later code need only tell endless from at
    // least one.
    _loops = loops < 0 ? -1 : std::max(1, loops);
    _loopType = type;
}

void Tween::SetTarget(const Object* target) {
    _target = static_cast<const void*>(target);
    _hasTargetAnchor = target != nullptr;
    _targetAnchor = Ref<Object>(const_cast<Object*>(target));
}

// Drops the anchor of an earlier object target, which would otherwise stay tied to the new id.
void Tween::SetTarget(const void* id) {
    _target = id;
    _hasTargetAnchor = false;
    _targetAnchor.Reset();
}

void Tween::SetLifetimeAnchor(const Object* object) {
    _hasLifeAnchor = object != nullptr;
    _lifeAnchor = Ref<Object>(const_cast<Object*>(object));
}

float Tween::Elapsed() const {
    return _started ? static_cast<float>(Position()) : 0.0f;
}

// Gives -1 for endless loops when loops are included. The delay is not counted.
float Tween::Duration(bool includeLoops) const {
    double d = LoopDuration();
    if (!includeLoops)
        return static_cast<float>(d);
    return _loops < 0 ? -1.0f : static_cast<float>(d * _loops);
}

// Resets the playhead, then checks the targets before Startup may use them. Returns false if they
// are gone, Startup fails or the start callback ends the tween.
bool Tween::Begin(bool callbacks) {
    _started = true;
    _loop = 0;
    _loopPos = 0.0;
    _fromInclusive = true;
    if (LoopDuration() <= 0.0)
        _loops = 1; // an empty loop repeated forever would never let the frame go on
    if (!TargetsAlive() || !Startup()) {
        _lost = true;
        return false;
    }
    if (callbacks && _onStart)
        Invoke(_onStart);
    return _active && !_lost;
}

void Tween::RenderStretch(double from, double to, bool callbacks) {
    double d = LoopDuration();
    // Odd loops of a yoyo run mirrored: with d = 2, a stretch from 0.5 to 0.8 is rendered from 1.5
    // to 1.2.
    bool reversed = _loopType == LoopType::Yoyo && (_loop % 2) == 1;
    bool inclusive = _fromInclusive;
    // Copied and cleared before rendering, so the starting point counts as included for one
    // stretch.
    _fromInclusive = false;
    if (reversed)
        Render(d - from, d - to, _loop, inclusive, callbacks);
    else
        Render(from, to, _loop, inclusive, callbacks);
}

// Spends `remaining` loop by loop and returns true when the walk stops at an end. With 1 s loops,
// 2.5 s from the start renders two full loops and leaves the playhead at 0.5 in the third.
bool Tween::WalkForward(double remaining, bool callbacks, bool stopAtLoopEnd) {
    double d = LoopDuration();
    while (_active && !_lost) {
        double room = d - _loopPos;
        if (remaining < room - TIME_EPSILON) {
            double from = _loopPos;
            _loopPos += remaining;
            RenderStretch(from, _loopPos, callbacks);
            return false;
        }
        double from = _loopPos;
        // Set before rendering, so callbacks that ask for the position see the loop's end.
        _loopPos = d;
        remaining = std::max(0.0, remaining - room);
        RenderStretch(from, d, callbacks);
        if (!_active || _lost)
            return false;
        ++_completedLoops;
        bool last = _loops >= 0 && _loop + 1 >= _loops;
        if (callbacks && _onStepComplete)
            Invoke(_onStepComplete);
        // Returns before the wrap below, leaving the playhead at the end of the loop so the final
        // value stays shown.
        if (last || stopAtLoopEnd)
            return last || stopAtLoopEnd;
        ++_loop;
        _loopPos = 0.0;
        // A restart begins at a new point of the timeline, whose callbacks are due; a yoyo turns
        // round on the point just shown, whose callbacks already fired.
        if (_loopType != LoopType::Yoyo)
            Render(d, 0.0, _loop, false, false); // back to the loop's start without its callbacks
        _fromInclusive = _loopType != LoopType::Yoyo;
    }
    return false;
}

// Steps back to an absolute position, undoing loop counts on the way. With 1 s loops, going from
// 2.5 to 0.8 renders 0.5 to 0, then 1 to 0, then 1 to 0.8.
void Tween::WalkBackward(double position, bool callbacks) {
    double d = LoopDuration();
    while (_active && !_lost) {
        double loopStart = _loop * d;
        if (position >= loopStart) {
            double from = _loopPos;
            _loopPos = position - loopStart;
            RenderStretch(from, _loopPos, callbacks);
            return;
        }
        RenderStretch(_loopPos, 0.0, callbacks);
        _loopPos = 0.0;
        if (_loop == 0)
            return;
        --_loop;
        --_completedLoops;
        _loopPos = d;
        // Outside yoyo, the previous loop's end shows another value than this loop's start, so
        // jump there without firing callbacks.
        if (_loopType != LoopType::Yoyo)
            Render(0.0, d, _loop, false, false);
    }
}

// Nested tweens are turned away, as their sequence moves them through SeekNested; advancing them
// here too would count time twice.
void Tween::Advance(double dt) {
    if (!_active || !_playing || dt <= 0.0 || _parent != nullptr)
        return;
    _updating = true;
    bool finished = false;
    bool run = true;
    if (!_started) {
        _delayElapsed += dt;
        if (_delayElapsed < _delay) {
            run = false;
        } else {
            // Time beyond the delay is kept: with a delay of 1, 0.9 already waited and a step of
            // 0.3, the tween starts 0.2 in.
            dt = _delayElapsed - _delay;
            run = Begin(true);
        }
    }
    if (run) {
        finished = WalkForward(dt, true, false);
        if (_active && !_lost && _onUpdate)
            Invoke(_onUpdate);
    }
    _updating = false;
    if (_lost) {
        Drop();
        return;
    }
    if (!_active)
        return;
    if (_completeRequested)
        DoComplete();
    else if (finished)
        Finish();
}

// `t` counts from the child's place on the timeline and includes its own delay, so the child
// starts once `p` reaches 0.
void Tween::SeekNested(double t, bool callbacks) {
    double p = t - _delay;
    if (!_started) {
        if (p < 0.0)
            return;
        if (!Begin(callbacks))
            return;
    }
    double total = (_loops < 0 ? 1 : _loops) * LoopDuration();
    p = std::clamp(p, 0.0, total);
    double now = Position();
    // The equal case shows the very first frame at position 0; later seeks to the same place do
    // nothing.
    if (p > now || (p == now && _fromInclusive)) {
        bool reachedEnd = WalkForward(p - now, callbacks, false);
        if (callbacks && _active && !_lost && _onUpdate)
            Invoke(_onUpdate);
        if (reachedEnd) {
            // Unlike Finish, this leaves the child active, so the sequence can play it backwards
            // or loop over it again.
            _completed = true;
            if (callbacks && _active && !_lost && _onComplete)
                Invoke(_onComplete);
        }
    } else if (p < now) {
        _completed = false;
        WalkBackward(p, callbacks);
        if (callbacks && _active && !_lost && _onUpdate)
            Invoke(_onUpdate);
    }
}

void Tween::Complete() {
    if (!_active)
        return;
    if (_parent != nullptr) {
        Log::Warning("Tween: a tween inside a sequence is completed by its sequence");
        return;
    }
    if (_updating) {
        _completeRequested = true; // finished after the walk that is running now
        return;
    }
    DoComplete();
}

// Jumps to the end with start, step and nested callbacks silent; Finish still runs the completion
// and kill callbacks.
void Tween::DoComplete() {
    _completeRequested = false;
    if (!_started && !Begin(false)) {
        Drop();
        return;
    }
    _updating = true;
    // An endless tween has no last loop, so it stops at the end of the current one: 0.5 into a 2 s
    // loop walks 1.5.
    if (_loops < 0)
        WalkForward(LoopDuration() - _loopPos, false, true);
    else
        WalkForward(std::max(0.0, _loops * LoopDuration() - Position()), false, false);
    _updating = false;
    if (_lost) {
        Drop();
        return;
    }
    if (_active)
        Finish();
}

void Tween::Finish() {
    _completed = true;
    if (_onComplete)
        Invoke(_onComplete);
    if (!_active)
        return; // OnComplete killed it, which already ran OnKill
    // Cleared before the callback, so a Kill or Complete made inside it returns at once.
    _active = false;
    if (_onKill)
        Invoke(_onKill);
}

void Tween::Kill(bool complete) {
    if (!_active)
        return;
    if (_parent != nullptr) {
        Log::Warning("Tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    if (complete) {
        if (_updating) {
            _completeRequested = true;
            return;
        }
        DoComplete();
        return;
    }
    // A walk in progress sees this flag and stops.
    _active = false;
    if (_onKill)
        Invoke(_onKill);
}

} // namespace engine
