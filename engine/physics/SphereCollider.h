#pragma once
// A sphere collision shape: the stickman bodies' collider.

#include "engine/physics/Collider.h"

namespace engine {

/// Sphere of `Radius()` world units around the collider's centre.
class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    /// Non-finite or negative radii are rejected with a logged error.
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> CreateShape() const override;

private:
    float _radius = 0.5f;
};

} // namespace engine
