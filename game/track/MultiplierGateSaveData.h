#pragma once
// The level record of a multiplier gate: its placement, what it does, how wide it stands.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/track/GateType.h"

namespace game {

/// Members are written in this order; stored levels spell the placement "Position".
struct MultiplierGateSaveData {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    GateType GateMultiplierType = GateType::Add;
    /// The number added, or the factor.
    float Value = 1.0f;
    /// Width factor: 1 is a gate of the default width (6 units, half the road).
    float GateSize = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("Position", Position);
        v("Rotation", Rotation);
        v("GateMultiplierType", GateMultiplierType);
        v("Value", Value);
        v("GateSize", GateSize);
    }
};

} // namespace game
