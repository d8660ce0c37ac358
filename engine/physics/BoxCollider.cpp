#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    bool finite = std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z);
    if (!finite || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        Log::Error("BoxCollider.SetSize on '" + Owner().Name() + "': invalid size ignored");
        return;
    }
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape() const {
    glm::vec3 half = glm::max(_size * 0.5f, glm::vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the collision margin inside the box; thin boxes (boards, gates) need a
    // thinner margin so that the box keeps its full size.
    float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(0.04f, smallest * 0.5f));
    return box;
}

} // namespace engine
