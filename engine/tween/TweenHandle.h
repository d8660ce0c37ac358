#pragma once
// What game code keeps of a tween: fluent options and control, safe after the tween ended.

#include <memory>
#include <string>

#include "engine/tween/Tween.h"

namespace engine {

/// Shared handle to a tween. Every call is safe on an empty handle or an ended tween: options
/// are ignored, queries read "inactive". Options return the handle, so they chain:
///   auto h = Tweens::DOMove(t, {0, 0, 5}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
/// Units: seconds for times, the animated value's own units (world units, degrees, 0..1
/// colour channels) for values.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<Tween> tween) : _tween(std::move(tween)) {}

    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetDelay(float seconds) const;
    /// `loops` plays in all, -1 forever.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    TweenHandle SetRelative(bool relative = true) const;
    /// Runs on real time, ignoring the game's time scale (pause menus, transitions).
    TweenHandle SetRealTime(bool realTime = true) const;
    /// Kill-by-target key; a destroyed target ends the tween silently.
    TweenHandle SetTarget(const Object* target) const;
    /// Kill-by-target key only (any address).
    TweenHandle SetTarget(const void* id) const;
    TweenHandle SetId(std::string id) const;
    TweenHandle OnStart(Tween::Callback fn) const;
    TweenHandle OnUpdate(Tween::Callback fn) const;
    TweenHandle OnStepComplete(Tween::Callback fn) const;
    TweenHandle OnComplete(Tween::Callback fn) const;
    TweenHandle OnKill(Tween::Callback fn) const;

    void Pause() const;
    void Play() const;
    void Complete() const;
    void Kill(bool complete = false) const;

    bool IsActive() const { return _tween && _tween->IsActive(); }
    bool IsPlaying() const { return _tween && _tween->IsPlaying(); }
    bool IsComplete() const { return _tween && _tween->IsComplete(); }
    float Elapsed() const { return _tween ? _tween->Elapsed() : 0.0f; }
    float Duration(bool includeLoops = false) const { return _tween ? _tween->Duration(includeLoops) : 0.0f; }
    int CompletedLoops() const { return _tween ? _tween->CompletedLoops() : 0; }

    /// Holds a tween at all (it may have ended).
    bool Valid() const { return static_cast<bool>(_tween); }
    Tween* Get() const { return _tween.get(); }
    const std::shared_ptr<Tween>& Ptr() const { return _tween; }
    /// Forgets the tween (does not kill it).
    void Reset() { _tween.reset(); }

private:
    std::shared_ptr<Tween> _tween;
};

} // namespace engine
