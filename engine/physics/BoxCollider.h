#pragma once
// An oriented box collision shape: road pieces, gates, obstacles, pads.

#include "engine/physics/Collider.h"

namespace engine {

/// Box of full edge lengths `Size()` (world units) around the collider's centre, turned with
/// the object's rotation.
class BoxCollider : public Collider {
public:
    const glm::vec3& Size() const { return _size; }
    /// Non-finite or negative sizes are rejected with a logged error.
    void SetSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape() const override;

private:
    glm::vec3 _size{1.0f};
};

} // namespace engine
