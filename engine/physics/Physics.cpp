/*
 * Forwards static calls to the current runtime's physics world, looked up afresh on every call so
 * no stale pointer is kept; without a world, setters do nothing and getters return false or zero.
 */
#include "engine/physics/Physics.h"

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Logs on every failed lookup, so a call repeated each frame repeats the error; callers must still
// test the result for null.
PhysicsWorld* WorldOrLog(const char* call) {
    PhysicsWorld* world = Physics::World();
    if (world == nullptr)
        Log::Error(std::string("Physics.") + call + ": no physics world in the running engine");
    return world;
}
} // namespace

PhysicsWorld* Physics::World() {
    Runtime* rt = Runtime::Current();
    return rt != nullptr ? rt->GetSystem<PhysicsWorld>() : nullptr;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = WorldOrLog("IgnoreLayerCollision"))
        w->IgnoreLayerCollision(layerA, layerB, ignore);
}

// False can also mean that there is no world or that a layer is out of range.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = WorldOrLog("GetIgnoreLayerCollision");
    return w != nullptr && w->GetIgnoreLayerCollision(layerA, layerB);
}

glm::vec3 Physics::Gravity() {
    PhysicsWorld* w = WorldOrLog("Gravity");
    return w != nullptr ? w->Gravity() : glm::vec3(0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsWorld* w = WorldOrLog("SetGravity"))
        w->SetGravity(gravity);
}

// `hit` is written only when the result is true, so its fields mean nothing after a false.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = WorldOrLog("Raycast");
    return w != nullptr && w->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

// Passes no trigger argument, so the default Ignore applies and this form never hits triggers.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

} // namespace engine
