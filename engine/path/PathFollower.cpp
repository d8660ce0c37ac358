/*
 * Turns speed and elapsed time into a distance along the shared path, then writes the matching
 * position and heading to the object's transform. Update and FixedUpdate lead to the same step,
 * and moveInFixedUpdate lets just one of them through. Looping wraps the distance; otherwise it is
 * clamped, and arrival is remembered so that the end callback does not repeat while the follower
 * rests there.
 */
#include "engine/path/PathFollower.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/Runtime.h"

namespace engine {

void PathFollower::SetPath(std::shared_ptr<const Path> path, float distance) {
    _path = std::move(path);
    _atEnd = false;
    SetDistance(distance);
}

void PathFollower::SetDistance(float distance) {
    if (!_path) {
        _distance = distance;
        return;
    }
    float length = _path->Length();
    if (endBehaviour == EndBehaviour::Loop && length > 0.0f) {
        // fmod keeps the sign of its input, so a negative result is lifted by one length: -1 on a
        // path of 10 becomes 9.
        distance = std::fmod(distance, length);
        if (distance < 0.0f)
            distance += length;
    } else {
        distance = std::clamp(distance, 0.0f, length);
    }
    _distance = distance;
    // Being placed on an end is not an arrival: the next step that pushes against it still runs
    // onEndReached.
    _atEnd = false;
    Place();
}

float PathFollower::Percent() const {
    if (!_path || _path->Length() <= 0.0f)
        return 0.0f;
    return _distance / _path->Length();
}

void PathFollower::SetPercent(float fraction) {
    SetDistance(_path ? fraction * _path->Length() : 0.0f);
}

void PathFollower::Update() {
    if (!moveInFixedUpdate)
        Advance(GetRuntime().GetTime().DeltaTime());
}

void PathFollower::FixedUpdate() {
    if (moveInFixedUpdate)
        Advance(GetRuntime().GetTime().DeltaTime());
}

void PathFollower::Advance(float dt) {
    if (!_path || speed == 0.0f || dt <= 0.0f)
        return;
    float length = _path->Length();
    float next = _distance + speed * dt;
    if (endBehaviour == EndBehaviour::Loop && length > 0.0f) {
        SetDistance(next);
        return;
    }
    float clamped = std::clamp(next, 0.0f, length);
    bool hitEnd = (speed > 0.0f && next >= length) || (speed < 0.0f && next <= 0.0f);
    // Speed is kept at the end, so later steps hit it again. With length 10, going from 9.5 to
    // 10.5 reports an arrival; the next step starts at 10 with _atEnd set and stays silent.
    bool wasAtEnd = _atEnd && ((speed > 0.0f && _distance >= length) || (speed < 0.0f && _distance <= 0.0f));
    _distance = clamped;
    Place();
    // Set before the callback, which may read ReachedEnd() or start a new path without its state
    // being overwritten here.
    _atEnd = hitEnd;
    if (hitEnd && !wasAtEnd && onEndReached)
        onEndReached();
}

void PathFollower::Place() {
    if (!_path)
        return;
    Transform& t = GetTransform();
    t.SetPosition(_path->PointAt(_distance));
    glm::vec3 dir = _path->DirectionAt(_distance);
    // Straight up or down has no heading: keep the last one rather than a degenerate rotation.
    if (followRotation && std::abs(dir.y) < 0.999f)
        t.SetRotation(glm::quatLookAtLH(dir, glm::vec3(0, 1, 0)));
}

} // namespace engine
