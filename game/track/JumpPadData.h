#pragma once
// The level record of a jump pad row.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

/// Members are written in this order; stored levels spell the placement "Postion".
struct JumpPadData {
    glm::vec3 Postion{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t NumberOfPads = 4;

    template <class V>
    void Visit(V& v) {
        v("Postion", Postion);
        v("Rotation", Rotation);
        v("NumberOfPads", NumberOfPads);
    }
};

} // namespace game
