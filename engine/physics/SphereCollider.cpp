/*
 * Checks and stores a sphere's radius, announces each accepted change through ShapeChanged(), and
 * builds the Bullet shape from it.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error("SphereCollider.SetRadius on '" + Owner().Name() + "': invalid radius " +
                   std::to_string(radius) + " ignored");
        return;
    }
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape() const {
    // SetRadius accepts 0, so the floor of 1e-4 keeps the shape from having no size.
    return std::make_unique<btSphereShape>(std::max(_radius, 1e-4f));
}

} // namespace engine
