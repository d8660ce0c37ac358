#pragma once
// The level record of a ranger pad.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

/// Members are written in this order; "Postion" is the stored spelling.
struct RangePadData {
    glm::vec3 Postion{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Length of the stretch; the boxes stand at its end.
    float BoxesDistance = 30.0f;
    /// Hit points of the two boxes; 0 or less: no box.
    int32_t LeftBoxHP = 20;
    int32_t RightBoxHP = 20;

    template <class V>
    void Visit(V& v) {
        v("Postion", Postion);
        v("Rotation", Rotation);
        v("BoxesDistance", BoxesDistance);
        v("LeftBoxHP", LeftBoxHP);
        v("RightBoxHP", RightBoxHP);
    }
};

} // namespace game
