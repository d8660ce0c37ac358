#pragma once
// An axis-aligned box: mesh extents and the cheap visibility tests built on them.

#include <glm/glm.hpp>

namespace engine {

/// Axis-aligned box in world units. An empty box has min > max and grows on the first point.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    bool Empty() const { return min.x > max.x; }
    glm::vec3 Center() const { return Empty() ? glm::vec3(0.0f) : (min + max) * 0.5f; }
    glm::vec3 Size() const { return Empty() ? glm::vec3(0.0f) : max - min; }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        if (b.Empty())
            return;
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    /// The box that holds this one after `m` is applied (8 corners transformed).
    Bounds Transformed(const glm::mat4& m) const {
        Bounds out;
        if (Empty())
            return out;
        for (int i = 0; i < 8; ++i) {
            glm::vec3 c((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
            out.Encapsulate(glm::vec3(m * glm::vec4(c, 1.0f)));
        }
        return out;
    }
};

} // namespace engine
