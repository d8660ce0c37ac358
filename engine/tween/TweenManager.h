#pragma once
// Runs every active tween once per frame and kills tweens by target.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;

/// Owns the running top-level tweens (tweens inside a sequence are driven by it). A runtime's
/// manager is a system of that runtime, added on first use (`Of`); it updates in the frame's
/// animation phase (OnAnimate), after timed sequences and before LateUpdate, by the frame's
/// scaled and real time.
/// The list is never changed while it is walked: tweens added by a callback join after the
/// walk (their first advance is the next frame), killed ones are removed after it.
///
/// Targets are keys compared by address: an Object* set with SetTarget, a Transform for the
/// transform tweens of Tweens, or any opaque pointer. Only tweens whose target is still alive
/// (or has no liveness anchor) match, so a kill never completes a tween onto a dead object.
class TweenManager : public EngineSystem {
public:
    /// The runtime's manager, added as a system on first use.
    static TweenManager& Of(Runtime& runtime);

    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Starts driving `tween` (from the next Update). Returns a handle to it; a null, nested,
    /// ended or already added tween is refused with a logged error and an empty handle.
    TweenHandle Add(std::shared_ptr<Tween> tween);

    /// Advances tweens by scaled `dt` and, for real-time tweens, `unscaledDt` seconds.
    void Update(float dt, float unscaledDt);
    /// The frame's animation phase: Update by the runtime's frame times.
    void OnAnimate(Runtime& runtime) override;

    /// Kills every tween with this target (completing it first when `complete`); returns how many.
    int Kill(const Object* target, bool complete = false) {
        return Kill(static_cast<const void*>(target), complete);
    }
    int Kill(const void* target, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    /// Completes every tween with this target; returns how many.
    int Complete(const Object* target) { return Complete(static_cast<const void*>(target)); }
    int Complete(const void* target);
    int Pause(const void* target);
    int Play(const void* target);

    /// Top-level tweens not yet ended (playing, paused or waiting for their delay).
    size_t ActiveCount() const;
    bool IsTweening(const void* target) const;

private:
    template <class Fn>
    int ForTarget(const void* target, Fn&& fn);
    static bool Matches(const Tween& t, const void* target);
    void Compact();

    std::vector<std::shared_ptr<Tween>> _tweens;
    std::vector<std::shared_ptr<Tween>> _added; // added during a walk
    bool _walking = false;
};

} // namespace engine
