#pragma once
// Moves its object along a Path at a settable speed: how the crowd runs down the road.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/path/Path.h"

namespace engine {

/// Advances a distance along a shared Path by `speed` world units per second of game time
/// (Time::DeltaTime, so a time scale of 0 holds it) and puts its object there, facing along the
/// path when `followRotation` is set. By default it moves in Update, once per frame; with
/// `moveInFixedUpdate` it moves in FixedUpdate, once per physics step, for objects whose
/// physics children should see the move between steps. Speed 0 holds the object still;
/// a negative speed runs it back towards the start.
///
/// At the far end (or the start, running back) it stops there: the distance is clamped, the
/// speed is kept (a caller may still read it) and `onEndReached` runs once per arrival.
class PathFollower : public Component {
public:
    enum class EndBehaviour { Stop, Loop };

    float speed = 0.0f; ///< world units per second of game time
    bool followRotation = true;
    bool moveInFixedUpdate = false;
    EndBehaviour endBehaviour = EndBehaviour::Stop;
    /// Called when the follower arrives at an end and stops there (Stop only).
    std::function<void()> onEndReached;

    /// Puts the follower on `path` at `distance` (clamped) and moves its object there at once.
    /// A null path detaches it; the object then stays where it is.
    void SetPath(std::shared_ptr<const Path> path, float distance = 0.0f);
    const std::shared_ptr<const Path>& GetPath() const { return _path; }

    float Speed() const { return speed; }
    void SetSpeed(float unitsPerSecond) { speed = unitsPerSecond; }

    /// World units from the start of the path.
    float Distance() const { return _distance; }
    /// Moves to `distance` (clamped, or wrapped when looping) and places the object at once.
    void SetDistance(float distance);
    /// Distance as a fraction of the path's length, in [0, 1] (0 on a zero-length path).
    float Percent() const;
    void SetPercent(float fraction);
    /// Resting at the end it last ran into (Stop only).
    bool ReachedEnd() const { return _atEnd; }

    void Update() override;
    void FixedUpdate() override;

private:
    void Advance(float dt);
    void Place();

    std::shared_ptr<const Path> _path;
    float _distance = 0.0f;
    bool _atEnd = false;
};

} // namespace engine
