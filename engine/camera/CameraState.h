#pragma once
// What a camera shows, reduced to what blends: position, rotation and field of view.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// A camera pose in world space. Blending mixes positions and fields of view linearly and
/// rotations along the shortest arc.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; ///< vertical, degrees

    /// `weight` 0 gives `from`, 1 gives `to`; not clamped.
    static CameraState Mix(const CameraState& from, const CameraState& to, float weight) {
        return {glm::mix(from.position, to.position, weight), glm::slerp(from.rotation, to.rotation, weight),
                from.fieldOfView + (to.fieldOfView - from.fieldOfView) * weight};
    }
};

/// The blend curve: slow out of the old shot, slow into the new one; 0.5 at the halfway point.
/// `t` is clamped to [0, 1].
inline float EaseInOut(float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace engine
