#pragma once
// The pose every gate keeps in its record: placed from it when a level is built, written back
// standing on the road when the level is exported.

#include "engine/core/Transform.h"

namespace game {

/// Moves the gate to the record's position and rotation.
template <class Record>
void ApplyGatePose(engine::Transform& gate, const Record& record) {
    gate.SetPosition(record.Position);
    gate.SetRotation(record.Rotation);
}

/// Puts the gate back on the road (y = 0) and copies its pose into the record.
template <class Record>
void StoreGatePose(engine::Transform& gate, Record& record) {
    glm::vec3 p = gate.Position();
    p.y = 0.0f;
    gate.SetPosition(p);
    record.Position = gate.Position();
    record.Rotation = gate.Rotation();
}

} // namespace game
