#pragma once
// The level record of a music gate, a black gate or a scale gate: placement and width only.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

/// Members are written in this order; stored levels spell the placement "Position".
struct MusicGateSaveData {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Width factor: 1 is a gate of the default width (6 units).
    float GateSize = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("Position", Position);
        v("Rotation", Rotation);
        v("GateSize", GateSize);
    }
};

} // namespace game
