#pragma once
// Value arithmetic the value tweens need, for every type they animate.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"

namespace engine::tweenmath {

// Interpolation is unclamped so that overshooting eases (Back, Elastic) overshoot the value.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}
inline Color Lerp(const Color& a, const Color& b, float t) {
    return Color::LerpUnclamped(a, b, t);
}
/// Shortest-arc spherical interpolation.
inline glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
}

// Change from `a` to `b`, and that change applied to a value.
inline float Delta(float a, float b) {
    return b - a;
}
inline glm::vec2 Delta(const glm::vec2& a, const glm::vec2& b) {
    return b - a;
}
inline glm::vec3 Delta(const glm::vec3& a, const glm::vec3& b) {
    return b - a;
}
inline Color Delta(const Color& a, const Color& b) {
    return b - a;
}
inline glm::quat Delta(const glm::quat& a, const glm::quat& b) {
    return b * glm::inverse(a);
}
inline float Add(float v, float d) {
    return v + d;
}
inline glm::vec2 Add(const glm::vec2& v, const glm::vec2& d) {
    return v + d;
}
inline glm::vec3 Add(const glm::vec3& v, const glm::vec3& d) {
    return v + d;
}
inline Color Add(const Color& v, const Color& d) {
    return v + d;
}
inline glm::quat Add(const glm::quat& v, const glm::quat& d) {
    return glm::normalize(d * v);
}

// A change repeated `times` times (incremental loops).
inline float Repeat(float d, int times) {
    return d * static_cast<float>(times);
}
inline glm::vec2 Repeat(const glm::vec2& d, int times) {
    return d * static_cast<float>(times);
}
inline glm::vec3 Repeat(const glm::vec3& d, int times) {
    return d * static_cast<float>(times);
}
inline Color Repeat(const Color& d, int times) {
    return d * static_cast<float>(times);
}
inline glm::quat Repeat(const glm::quat& d, int times) {
    float angle = glm::angle(d);
    if (angle < 1e-6f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(angle * static_cast<float>(times), glm::axis(d));
}

} // namespace engine::tweenmath
