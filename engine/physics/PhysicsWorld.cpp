#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletDynamicsWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsPairCache.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Crowd bodies' transforms lie wherever their objects were made, so a walk over thousands of
// them waits on memory at every body; the walks ask for the transform a few bodies ahead, so
// that it is on its way when they get there (the world of another big step, Bullet's or the
// renderer's, has usually pushed it out of the cache since the last step).
constexpr uint32_t PREFETCH_AHEAD = 16;
void PrefetchTransform(const void* transform) {
#if defined(__GNUC__)
    const char* at = static_cast<const char*>(transform);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(at + sizeof(Transform) - 1);
#else
    (void)transform;
#endif
}

double Since(Clock::time_point& mark) {
    Clock::time_point now = Clock::now();
    double s = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return s;
}

} // namespace

// Broadphase filter. Dbvt asks it for every overlap a moving body finds, every step, so all it
// needs sits in the proxy's filter group (see FilterGroup): the layer matrix, plus pairs that can
// never matter: two non-moving colliders, two solid colliders neither of which is dynamic, and a
// dynamic body against a collider that rides on its own object or on one of its children.
struct PhysicsFilter : btOverlapFilterCallback {
    explicit PhysicsFilter(PhysicsWorld& world) : world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const uint32_t g0 = static_cast<uint32_t>(p0->m_collisionFilterGroup);
        const uint32_t g1 = static_cast<uint32_t>(p1->m_collisionFilterGroup);
        if (!world._layers.Collides(static_cast<int>(g0 & PhysicsWorld::GROUP_LAYER_MASK),
                                    static_cast<int>(g1 & PhysicsWorld::GROUP_LAYER_MASK)))
            return false;
        const bool dynamic0 = (g0 & PhysicsWorld::GROUP_DYNAMIC) != 0;
        const bool dynamic1 = (g1 & PhysicsWorld::GROUP_DYNAMIC) != 0;
        if (!dynamic0 && !dynamic1) {
            if ((g0 & PhysicsWorld::GROUP_STATIC) != 0 && (g1 & PhysicsWorld::GROUP_STATIC) != 0)
                return false;
            if (((g0 | g1) & PhysicsWorld::GROUP_TRIGGER) == 0)
                return false;
        }
        if ((dynamic0 && (g1 & PhysicsWorld::GROUP_FOLLOWER) != 0) ||
            (dynamic1 && (g0 & PhysicsWorld::GROUP_FOLLOWER) != 0)) {
            auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            const PhysicsWorld::Slot* a = world.SlotById(static_cast<uint32_t>(o0->getUserIndex()));
            const PhysicsWorld::Slot* b = world.SlotById(static_cast<uint32_t>(o1->getUserIndex()));
            if (a == nullptr || b == nullptr)
                return false;
            if (dynamic0 && b->transform->IsChildOf(*a->transform))
                return false;
            if (dynamic1 && a->transform->IsChildOf(*b->transform))
                return false;
        }
        return true;
    }
    PhysicsWorld& world;
};

// Closest hit on the asked layers; triggers only when asked; colliders on their way out skipped.
struct PhysicsRayCallback : btCollisionWorld::ClosestRayResultCallback {
    PhysicsRayCallback(const PhysicsWorld& world, const btVector3& from, const btVector3& to, uint32_t mask,
                       bool triggers)
        : ClosestRayResultCallback(from, to), world(world), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsWorld::Slot* s = world.SlotById(static_cast<uint32_t>(o->getUserIndex()));
        if (s == nullptr || s->collider == nullptr || s->anchor->destroyed)
            return false;
        if ((mask & LayerCollisionMatrix::Bit(s->layer)) == 0)
            return false;
        return triggers || !s->trigger;
    }
    const PhysicsWorld& world;
    uint32_t mask;
    bool triggers;
};

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : _settings(settings), _gravity(settings.gravity) {
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _sphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    _boxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    _boxSphere->m_swapped = true;
    _dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, _sphereBox.get());
    _dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, _boxSphere.get());
    _pairCache = std::make_unique<PhysicsPairCache>();
    if (settings.broadphase == PhysicsSettings::Broadphase::AxisSweep)
        _broadphase = std::make_unique<bt32BitAxisSweep3>(ToBt(settings.worldMin), ToBt(settings.worldMax),
                                                          65536u, _pairCache.get());
    else {
        auto tree = std::make_unique<btDbvtBroadphase>(_pairCache.get());
        // New pairs are looked for once per step, the moved bodies' tree against both trees,
        // rather than once for every body that moved: a crowd carried up the stairs moves a
        // thousand bodies every step.
        tree->m_deferedcollide = true;
        _treeBroadphase = tree.get();
        _broadphase = std::move(tree);
    }
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<BulletDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                   _configuration.get());
    _world->setGravity(ToBt(_gravity));
    _world->getSolverInfo().m_numIterations = settings.solverIterations > 0 ? settings.solverIterations : 10;
    _filter = std::make_unique<PhysicsFilter>(*this);
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _emptyShape = std::make_unique<btEmptyShape>();
    // Only awake bodies get their bounds refreshed each step. Static colliders sleep from the
    // start (one that moves turns kinematic, which never sleeps) and dynamic ones sleep when
    // Bullet puts them to rest, and every teleport wakes them; so a level's hundreds of road
    // pieces, walls and triggers stay in the broadphase's fixed tree instead of being re-filed
    // every step.
    _world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first (the runtime tears its objects down before its systems);
    // anything still here is detached so that it never reaches a dead world.
    while (!_slots.empty())
        RemoveSlot(_slots.back().id);
}

bool PhysicsWorld::SlotLive(uint32_t id, uint32_t gen) const {
    return id < _denseOfId.size() && _denseOfId[id] != NO_SLOT && _genOfId[id] == gen;
}

// --- Membership -----------------------------------------------------------------------

void PhysicsWorld::RefreshObject(GameObject& object) {
    // Out with the old parts: a rigid body's slot also carries its primary collider.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (auto* col = dynamic_cast<Collider*>(c);
            col != nullptr && col->_slotId != NO_SLOT && col->_physics == this)
            RemoveSlot(col->_slotId);
        else if (auto* rb = dynamic_cast<Rigidbody*>(c);
                 rb != nullptr && rb->_slotId != NO_SLOT && rb->_physics == this)
            RemoveSlot(rb->_slotId);
    }
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
        return;
    // In with the parts that run now.
    Rigidbody* rigidbody = nullptr;
    Collider* primary = nullptr;
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (c->IsDestroyed() || !c->IsActiveAndEnabled())
            continue;
        if (auto* rb = dynamic_cast<Rigidbody*>(c); rb != nullptr && rigidbody == nullptr)
            rigidbody = rb;
        else if (auto* col = dynamic_cast<Collider*>(c);
                 col != nullptr && (primary == nullptr || (primary->IsTrigger() && !col->IsTrigger())))
            primary = col;
    }
    if (rigidbody == nullptr) {
        primary = nullptr;
    } else {
        if (primary == nullptr)
            WarnIfShapedByChildren(object);
        AddSlot(object, primary, rigidbody);
    }
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (c->IsDestroyed() || !c->IsActiveAndEnabled())
            continue;
        if (auto* col = dynamic_cast<Collider*>(c); col != nullptr && col != primary)
            AddSlot(object, col, nullptr);
    }
}

namespace {
constexpr size_t BODY_STRIDE = (sizeof(btRigidBody) + 15) & ~size_t(15);
constexpr size_t BODIES_PER_CHUNK = 256;
} // namespace

void PhysicsWorld::ChunkDeleter::operator()(unsigned char* p) const {
    ::operator delete[](p, std::align_val_t(16));
}

btRigidBody* PhysicsWorld::NewBody(const void* constructionInfo) {
    if (_freeBodies.empty()) {
        auto* chunk = static_cast<unsigned char*>(
            ::operator new[](BODY_STRIDE* BODIES_PER_CHUNK, std::align_val_t(16)));
        _bodyChunks.emplace_back(chunk);
        for (size_t i = BODIES_PER_CHUNK; i-- > 0;)
            _freeBodies.push_back(chunk + i * BODY_STRIDE);
    }
    void* memory = _freeBodies.back();
    _freeBodies.pop_back();
    return ::new (memory)
        btRigidBody(*static_cast<const btRigidBody::btRigidBodyConstructionInfo*>(constructionInfo));
}

void PhysicsWorld::DeleteBody(btRigidBody* body) {
    body->~btRigidBody();
    _freeBodies.push_back(body);
}

btCollisionShape* PhysicsWorld::SharedSphere(float radius) {
    radius = std::max(radius, 1e-4f);
    for (auto& [r, shape] : _sphereShapes)
        if (r == radius)
            return shape.get();
    _sphereShapes.emplace_back(radius, std::make_unique<btSphereShape>(radius));
    return _sphereShapes.back().second.get();
}

uint32_t PhysicsWorld::FilterGroup(const Slot& slot) const {
    uint32_t group = static_cast<uint32_t>(slot.layer);
    if (slot.kind == Kind::Dynamic)
        group |= GROUP_DYNAMIC;
    else if (slot.kind == Kind::Static)
        group |= GROUP_STATIC;
    if (slot.trigger)
        group |= GROUP_TRIGGER;
    if (slot.follower)
        group |= GROUP_FOLLOWER;
    return group;
}

// A body's shape comes from its own object only; a solid collider on a child rides along as a
// kinematic collider and the body itself is a point mass that falls through the road. Say so.
void PhysicsWorld::WarnIfShapedByChildren(GameObject& object) const {
    for (Transform* child : object.GetTransform().Children()) {
        for (Collider* c : child->Owner().GetComponentsInChildren<Collider>(true)) {
            if (c->IsTrigger() ||
                c->Owner().GetComponentInParent<Rigidbody>() != object.GetComponent<Rigidbody>())
                continue;
            Log::Warning("Physics: the Rigidbody of '" + object.Name() +
                         "' has no collider of its own; the collider on '" + c->Owner().Name() +
                         "' follows it but does not shape it. Put the collider on '" + object.Name() + "'.");
            return;
        }
    }
}

bool PhysicsWorld::PartsStillStarting(const GameObject& object) const {
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
        return false;
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed() || !c->Enabled() || c->IsActiveAndEnabled())
            continue;
        if (dynamic_cast<const Collider*>(c.get()) != nullptr ||
            dynamic_cast<const Rigidbody*>(c.get()) != nullptr)
            return true;
    }
    return false;
}

uint32_t PhysicsWorld::AddSlot(GameObject& object, Collider* collider, Rigidbody* rigidbody) {
    uint32_t id;
    if (!_freeIds.empty()) {
        id = _freeIds.back();
        _freeIds.pop_back();
    } else {
        id = static_cast<uint32_t>(_denseOfId.size());
        _denseOfId.push_back(NO_SLOT);
        _genOfId.push_back(0);
    }
    Slot s;
    s.id = id;
    s.transform = &object.GetTransform();
    s.object = &object;
    s.collider = collider;
    s.rigidbody = rigidbody;
    s.anchor = (collider != nullptr ? collider->Anchor() : rigidbody->Anchor()).get();
    s.center = collider != nullptr ? collider->Center() : glm::vec3(0.0f);
    s.trigger = collider != nullptr && collider->IsTrigger();
    s.layer = object.Layer();
    if (!LayerCollisionMatrix::IsValidLayer(s.layer)) {
        Log::Error("Physics: object '" + object.Name() + "' is on layer " + std::to_string(s.layer) +
                   ", outside 0..31; simulated on layer 0");
        s.layer = 0;
    }
    s.kind =
        rigidbody == nullptr ? Kind::Static : (rigidbody->IsKinematic() ? Kind::Kinematic : Kind::Dynamic);
    s.follower = rigidbody == nullptr && object.GetComponentInParent<Rigidbody>() != nullptr;
    s.crowd = rigidbody != nullptr && rigidbody->_crowdBody;
    if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
        s.shape = SharedSphere(sphere->Radius());
    } else if (collider != nullptr) {
        s.ownShape = collider->CreateShape();
        s.shape = s.ownShape.get();
    }
    btCollisionShape* shape = s.shape != nullptr ? s.shape : _emptyShape.get();
    ReadPose(*s.transform, s.lastPosition, s.lastRotation);
    s.seenChanges = ~s.transform->ChangeCount(); // the first step reads the pose again

    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
    info.m_startWorldTransform =
        btTransform(ToBt(s.lastRotation), ToBt(s.lastPosition + s.lastRotation * s.center));
    s.body = NewBody(&info);
    s.body->setUserIndex(static_cast<int>(id));
    int flags = s.body->getCollisionFlags();
    if (s.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.kind == Kind::Kinematic)
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    s.body->setCollisionFlags(flags);
    if (s.kind == Kind::Dynamic)
        s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);

    _denseOfId[id] = static_cast<uint32_t>(_slots.size());
    _slots.push_back(std::move(s));
    _denseOnPlane.push_back(0);
    Slot& slot = _slots.back();
    if (collider != nullptr) {
        collider->_slotId = id;
        collider->_physics = this;
    }
    if (rigidbody != nullptr) {
        rigidbody->_slotId = id;
        rigidbody->_physics = this;
        rigidbody->_body = slot.body;
        rigidbody->_shapeCenter = slot.center;
        ApplyBodySettings(*rigidbody);
        if (slot.kind == Kind::Dynamic) {
            slot.body->setLinearVelocity(ToBt(rigidbody->_velocity));
            slot.body->setAngularVelocity(ToBt(rigidbody->_angularVelocity));
            slot.lastVelocity = rigidbody->_velocity;
        }
    }
    if (PlaneEligible(slot))
        JoinPlane(slot, rigidbody->_velocity);
    else
        AddToBullet(slot);
    return id;
}

void PhysicsWorld::RemoveSlot(uint32_t id) {
    Slot* s = SlotById(id);
    if (s == nullptr)
        return;
    if (s->rigidbody != nullptr) {
        if (s->plane != NO_SLOT) {
            s->rigidbody->_velocity = PlaneVelocity(*s->rigidbody);
            s->rigidbody->_angularVelocity = glm::vec3(0.0f);
        } else if (s->kind == Kind::Dynamic) {
            s->rigidbody->_velocity = ToGlm(s->body->getLinearVelocity());
            s->rigidbody->_angularVelocity = ToGlm(s->body->getAngularVelocity());
        }
    }
    if (s->plane != NO_SLOT)
        DropFromPlane(*s);
    else
        RemoveFromBullet(*s);
    if (s->rigidbody != nullptr) {
        s->rigidbody->_body = nullptr;
        s->rigidbody->_slotId = NO_SLOT;
    }
    if (s->collider != nullptr)
        s->collider->_slotId = NO_SLOT;
    DeleteBody(s->body);
    uint32_t dense = _denseOfId[id];
    if (dense != _slots.size() - 1) {
        _slots[dense] = std::move(_slots.back());
        _denseOnPlane[dense] = _denseOnPlane.back();
        _denseOfId[_slots[dense].id] = dense;
    }
    _slots.pop_back();
    _denseOnPlane.pop_back();
    _denseOfId[id] = NO_SLOT;
    ++_genOfId[id];
    _freeIds.push_back(id);
}

void PhysicsWorld::AddToBullet(Slot& slot) {
    _world->addRigidBody(slot.body, static_cast<int>(FilterGroup(slot)), -1);
    // Doubling keeps the rebuilds' total cost at n log n however many bodies arrive at once.
    // Crowd bodies are not counted: they visit for a jump or a fall and go back to their plane,
    // a few at a time into a tree that rebalances a little at every step; counting them would
    // rebuild the whole level's tree whenever a crowd jumps.
    if (!slot.crowd)
        ++_treeBodies;
    if (_treeBroadphase != nullptr && _treeBodies >= 64 && _treeBodies >= 2 * _bodiesAtLastRebalance) {
        _treeBroadphase->optimize();
        _bodiesAtLastRebalance = _treeBodies;
    }
    if (slot.kind == Kind::Kinematic)
        slot.body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::RemoveFromBullet(Slot& slot) {
    if (!slot.crowd)
        --_treeBodies;
    _world->removeRigidBody(slot.body);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& rb) {
    Slot* s = SlotById(rb._slotId);
    if (s == nullptr)
        return;
    btRigidBody* b = s->body;
    if (s->kind != Kind::Dynamic) {
        b->forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (s->shape != nullptr)
        s->shape->calculateLocalInertia(rb._mass, inertia);
    b->setMassProps(rb._mass, inertia);
    b->updateInertiaTensor();
    b->setGravity(rb._useGravity ? ToBt(_gravity) : btVector3(0.0f, 0.0f, 0.0f));
    uint32_t c = rb._constraints;
    b->setLinearFactor(btVector3((c & RigidbodyConstraints::FREEZE_POSITION_X) ? 0.0f : 1.0f,
                                 (c & RigidbodyConstraints::FREEZE_POSITION_Y) ? 0.0f : 1.0f,
                                 (c & RigidbodyConstraints::FREEZE_POSITION_Z) ? 0.0f : 1.0f));
    b->setAngularFactor(btVector3((c & RigidbodyConstraints::FREEZE_ROTATION_X) ? 0.0f : 1.0f,
                                  (c & RigidbodyConstraints::FREEZE_ROTATION_Y) ? 0.0f : 1.0f,
                                  (c & RigidbodyConstraints::FREEZE_ROTATION_Z) ? 0.0f : 1.0f));
    s->rotates = (c & RigidbodyConstraints::FREEZE_ROTATION) != RigidbodyConstraints::FREEZE_ROTATION;
    // Bullet works out a gyroscopic impulse for every awake body at every step; a body that
    // cannot turn has none to give (a jumping crowd's hundreds of stickmen).
    if (s->rotates)
        b->setFlags(b->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else
        b->setFlags(b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (s->plane != NO_SLOT) {
        _crowd.SetDrag(s->plane, rb._drag);
        _crowd.SetPulled(s->plane, rb._followsGroupPull);
        if (!PlaneEligible(*s))
            LeavePlane(*s);
    }
    UpdateDamping(*s, _lastDt > 0.0f ? _lastDt : 0.02f);
    if (rb._sleepingAllowed) {
        if (b->getActivationState() == DISABLE_DEACTIVATION)
            b->forceActivationState(ACTIVE_TAG);
    } else {
        b->forceActivationState(DISABLE_DEACTIVATION);
    }
}

// Drag reads as "each step scales velocity by 1 / (1 + dt × drag)"; Bullet scales by
// (1 - damping)^dt, so the damping that matches depends on the step length.
void PhysicsWorld::UpdateDamping(Slot& slot, float dt) {
    if (slot.rigidbody == nullptr || slot.kind != Kind::Dynamic)
        return;
    auto damping = [dt](float drag) {
        if (drag <= 0.0f)
            return 0.0f;
        float perStep = 1.0f / (1.0f + dt * drag);
        return 1.0f - std::pow(perStep, 1.0f / dt);
    };
    slot.body->setDamping(damping(slot.rigidbody->_drag), damping(slot.rigidbody->_angularDrag));
}

// --- Settings -------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!Finite(gravity)) {
        Log::Error("Physics: non-finite gravity ignored");
        return;
    }
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    for (Slot& s : _slots)
        if (s.kind == Kind::Dynamic && s.rigidbody->_useGravity)
            s.body->setGravity(ToBt(gravity));
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!LayerCollisionMatrix::IsValidLayer(layerA) || !LayerCollisionMatrix::IsValidLayer(layerB)) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(layerA) +
                   " and " + std::to_string(layerB));
        return;
    }
    if (_layers.Ignores(layerA, layerB) == ignore)
        return;
    _layers.SetIgnore(layerA, layerB, ignore);
    _dirtyLayers |= LayerCollisionMatrix::Bit(layerA) | LayerCollisionMatrix::Bit(layerB);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (!LayerCollisionMatrix::IsValidLayer(layerA) || !LayerCollisionMatrix::IsValidLayer(layerB))
        return false;
    return _layers.Ignores(layerA, layerB);
}

// --- Poses ----------------------------------------------------------------------------

// Roots read their local values directly: no world matrix is built for them.
void PhysicsWorld::ReadPose(const Transform& t, glm::vec3& position, glm::quat& rotation) const {
    if (t.Parent() == nullptr) {
        position = t.LocalPosition();
        rotation = t.LocalRotation();
    } else {
        position = t.Position();
        rotation = t.Rotation();
    }
}

void PhysicsWorld::WritePose(Slot& slot, const glm::vec3& position, const glm::quat& rotation,
                             bool withRotation) {
    Transform& t = *slot.transform;
    if (t.Parent() == nullptr) {
        t.SetLocalPosition(position);
        if (withRotation)
            t.SetLocalRotation(rotation);
        slot.lastPosition = t.LocalPosition();
        slot.lastRotation = t.LocalRotation();
    } else {
        t.SetPosition(position);
        if (withRotation)
            t.SetRotation(rotation);
        slot.lastPosition = t.Position();
        slot.lastRotation = t.Rotation();
    }
    slot.lastLocal = t.LocalPosition();
    // What was just read back is what the next sync would read: it need not, unless the
    // transform moves again.
    slot.seenChanges = t.ChangeCount();
}

void PhysicsWorld::SetBodyPose(Slot& slot, const glm::vec3& position, const glm::quat& rotation,
                               bool teleport) {
    btTransform pose(ToBt(rotation), ToBt(position + rotation * slot.center));
    slot.body->setWorldTransform(pose);
    if (teleport)
        slot.body->setInterpolationWorldTransform(pose);
    if (slot.kind == Kind::Dynamic)
        slot.body->activate();
}

// --- The step -------------------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(Runtime& runtime, float dt) {
    if (!_adopted) {
        // Colliders and bodies that started running before this system joined the runtime.
        _adopted = true;
        for (Collider* c : runtime.GetWorld().FindObjectsOfType<Collider>())
            if (c->_physics == nullptr && c->IsActiveAndEnabled()) {
                c->_physics = this;
                RefreshObject(c->Owner());
            }
        for (Rigidbody* rb : runtime.GetWorld().FindObjectsOfType<Rigidbody>())
            if (rb->_physics == nullptr && rb->IsActiveAndEnabled()) {
                rb->_physics = this;
                RefreshObject(rb->Owner());
            }
    }
    _objects = &runtime.GetWorld();
    Step(dt);
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Error("Physics: step length must be a positive number of seconds; step skipped");
        return;
    }
    if (_dispatching) {
        Log::Error("Physics: a contact hook asked for another physics step; ignored");
        return;
    }
    ++_step;
    Clock::time_point mark;
    if (_profiling)
        mark = Clock::now();
    SyncIn(dt);
    if (_profiling)
        _stats.syncSeconds = Since(mark);
    _world->stepSimulation(dt, 0, dt);
    Clock::time_point crowdMark;
    if (_profiling)
        crowdMark = Clock::now();
    StepCrowd(dt);
    if (_profiling) {
        _stats.crowdSeconds = Since(crowdMark);
        _stats.simulateSeconds = Since(mark);
    }
    CollectContacts();
    if (_profiling)
        _stats.contactSeconds = Since(mark);
    WriteBack();
    if (_profiling)
        _stats.writeBackSeconds = Since(mark);
    _stats.events = static_cast<int>(_events.size());
    Dispatch();
    if (_profiling)
        _stats.dispatchSeconds = Since(mark);
    _stats.bodies = static_cast<int>(_slots.size());
    _stats.crowdBodies = static_cast<int>(_crowd.BodyCount());
}

void PhysicsWorld::SyncIn(float dt) {
    if (_dirtyLayers != 0) {
        // Pairs are judged when they form; re-adding the bodies of the changed layers drops the
        // pairs the matrix now forbids and finds the ones it now allows.
        const uint32_t dirty = _dirtyLayers;
        _dirtyLayers = 0;
        for (Slot& s : _slots)
            if ((dirty & LayerCollisionMatrix::Bit(s.layer)) != 0 && s.plane == NO_SLOT)
                RemoveFromBullet(s);
        for (Slot& s : _slots)
            if ((dirty & LayerCollisionMatrix::Bit(s.layer)) != 0 && s.plane == NO_SLOT)
                AddToBullet(s);
    }
    const bool dtChanged = dt != _lastDt;
    _lastDt = dt;
    // Crowd bodies first. A body leaving the plane joins Bullet here and is synced below with
    // the rest. Only those whose transforms changed themselves since the last step can have
    // moved in their frames or changed parents: the journal names them, and the thousands the
    // solver alone moved are not looked at. A change of layer anywhere has every body looked at.
    const bool checkLayers = _objects == nullptr || _objects->LayerChanges() != _layerChangesSeen;
    if (_objects != nullptr)
        _layerChangesSeen = _objects->LayerChanges();
    if (checkLayers) {
        for (uint32_t b = 0; b < _crowd.BodyCount();) {
            if (b + PREFETCH_AHEAD < _crowd.BodyCount())
                PrefetchTransform(_crowd.UserPointer(b + PREFETCH_AHEAD));
            b = SyncPlaneBody(b, true);
        }
    } else {
        // By index: a body leaving blanks its entry, it never removes one.
        const std::vector<TransformJournal::Entry>& moved = _planeMoves.Entries();
        for (size_t e = 0; e < moved.size(); ++e) {
            const TransformJournal::Entry entry = moved[e];
            const Slot* s = entry.transform != nullptr ? SlotById(entry.tag) : nullptr;
            if (s != nullptr && s->transform == entry.transform && s->plane != NO_SLOT)
                SyncPlaneBody(s->plane, false);
        }
    }
    _planeMoves.Clear();
    for (size_t i = 0; i < _slots.size();) {
        if (_denseOnPlane[i] != 0) {
            // Destroyed crowd bodies leave at their OnDisable, at the end of this frame; until
            // then their hooks are not called (every delivery checks the anchor).
            ++i;
            continue;
        }
        Slot& s = _slots[i];
        // Destroyed earlier in this frame: its OnDisable only comes at the frame's end.
        if (s.anchor->destroyed) {
            RemoveSlot(s.id);
            continue;
        }
        int layer = s.object->Layer();
        if (layer != s.layer && LayerCollisionMatrix::IsValidLayer(layer)) {
            RemoveFromBullet(s);
            s.layer = layer;
            AddToBullet(s);
        }
        // A level's road, walls and triggers and its sleeping enemies mostly stand still, and a
        // body's written-back pose was read back then: the transforms' change counts say so
        // without walking up to the root for a world rotation.
        glm::vec3 p = s.lastPosition;
        glm::quat r = s.lastRotation;
        const uint32_t changes = s.transform->ChangeCount();
        if (changes != s.seenChanges) {
            ReadPose(*s.transform, p, r);
            s.seenChanges = changes;
        }
        const bool moved = p != s.lastPosition || r != s.lastRotation;
        switch (s.kind) {
        case Kind::Dynamic:
            if (moved) {
                SetBodyPose(s, p, r, true);
                s.lastPosition = p;
                s.lastRotation = r;
            }
            if (s.hasMovePosition || s.hasMoveRotation)
                SetBodyPose(s, s.hasMovePosition ? s.movePosition : s.lastPosition,
                            s.hasMoveRotation ? s.moveRotation : s.lastRotation, true);
            s.hasMovePosition = s.hasMoveRotation = false;
            if (dtChanged)
                UpdateDamping(s, dt);
            if (s.crowd && s.transform->LocalPosition() == s.lastLocal && PlaneEligible(s)) {
                // Standing again where it belongs: back to the crowd's plane.
                const glm::vec3 v = ToGlm(s.body->getLinearVelocity());
                RemoveFromBullet(s);
                JoinPlane(s, v);
                break;
            }
            if (!_pulls.empty() && s.rigidbody->_followsGroupPull)
                if (const Pull* pull = PullOf(s.transform->Parent())) {
                    const glm::vec3 c = pull->frame->Position();
                    const float dx = c.x - p.x, dz = c.z - p.z;
                    if (dx * dx + dz * dz > pull->coreRadius * pull->coreRadius)
                        s.body->applyCentralForce(btVector3(dx, 0.0f, dz) * (pull->gain * s.rigidbody->_mass));
                }
            break;
        case Kind::Kinematic:
            if (s.crowd && !s.hasMovePosition && !s.hasMoveRotation && PlaneEligible(s)) {
                // Under a parent again: held on its plane.
                RemoveFromBullet(s);
                JoinPlane(s, glm::vec3(0.0f));
                break;
            }
            if (moved) {
                SetBodyPose(s, p, r, true);
                s.lastPosition = p;
                s.lastRotation = r;
            }
            if (s.hasMovePosition || s.hasMoveRotation)
                SetBodyPose(s, s.hasMovePosition ? s.movePosition : s.lastPosition,
                            s.hasMoveRotation ? s.moveRotation : s.lastRotation, false);
            break;
        case Kind::Static:
            if (moved) {
                // A collider that moves is kinematic from now on.
                RemoveFromBullet(s);
                s.kind = Kind::Kinematic;
                s.body->setCollisionFlags(
                    (s.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_KINEMATIC_OBJECT);
                SetBodyPose(s, p, r, true);
                s.lastPosition = p;
                s.lastRotation = r;
                AddToBullet(s);
            }
            break;
        }
        ++i;
    }
}

void PhysicsWorld::CollectContacts() {
    auto velocityOf = [](const Slot& s) {
        switch (s.kind) {
        case Kind::Dynamic:
            return s.lastVelocity;
        case Kind::Kinematic:
            return ToGlm(s.body->getLinearVelocity());
        default:
            return glm::vec3(0.0f);
        }
    };
    const int manifolds = _dispatcher->getNumManifolds();
    _stats.manifolds = manifolds;
    const size_t firstBulletEvent = _events.size();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Decided from the Bullet objects alone: most manifolds are old pairs, and this walk
        // runs over thousands of them per step.
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (points == 0) {
            // Bullet does not test a pair when neither side is awake, and a trigger's points
            // are cleared after each reading (below): a body asleep inside a trigger is still
            // inside it, as it was at the last test.
            if (!o0->isActive() && !o1->isActive() &&
                ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0)
                RenewSleepingTrigger(o0, o1);
            continue;
        }
        // A pair is told in the broadphase's own order (the collider that joined first is A),
        // whichever way round the narrowphase made its manifold: the sphere-box test always
        // puts the sphere first.
        const bool swapped = o0->getBroadphaseHandle() != nullptr && o1->getBroadphaseHandle() != nullptr &&
                             o0->getBroadphaseHandle()->m_uniqueId > o1->getBroadphaseHandle()->m_uniqueId;
        if (swapped)
            std::swap(o0, o1);
        const bool trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                              btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        if (trigger) {
            bool overlap = false;
            for (int k = 0; k < points && !overlap; ++k)
                overlap = m->getContactPoint(k).getDistance() < 0.0f;
            // Nothing is resolved against a trigger, so its points are read once: a point Bullet
            // keeps from an earlier step only follows its anchors along its old normal, and a
            // body passing straight through kept "overlapping" on it until the pair's boxes
            // parted. Each step's test adds the points of that step.
            m->clearManifold();
            if (!overlap)
                continue;
        } else if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) {
            continue;
        }
        LivePair pair;
        if (!FindLivePair(o0, o1, pair) || !_pairs.Touch(pair.key, pair.genLow, pair.genHigh, _step, trigger))
            continue;
        const uint32_t idA = pair.idA, idB = pair.idB, genA = pair.genA, genB = pair.genB;
        const Slot* a = SlotById(idA);
        const Slot* b = SlotById(idB);
        if (a->collider == nullptr || b->collider == nullptr)
            continue;
        Event e{trigger ? EventType::TriggerEnter : EventType::CollisionEnter,
                idA,
                genA,
                idB,
                genB,
                static_cast<uint32_t>(_contacts.size()),
                0,
                glm::vec3(0.0f)};
        if (!trigger) {
            for (int k = 0; k < points; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                ContactPoint cp;
                cp.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
                cp.normal = ToGlm(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f); // from B towards A
                cp.separation = pt.getDistance();
                cp.thisCollider = a->collider;
                cp.otherCollider = b->collider;
                _contacts.push_back(cp);
            }
            e.contactCount = static_cast<uint32_t>(points);
            e.relativeVelocity = velocityOf(*a) - velocityOf(*b);
        }
        _events.push_back(e);
    }
    OrderNewTouches(firstBulletEvent);
    // Pairs not seen this step: triggers end now, collisions after a short grace.
    for (size_t i = 0; i < _pairs.Size();) {
        ContactPairTable::Entry& p = _pairs.At(i);
        if (p.lastStep == _step) {
            ++i;
            continue;
        }
        const uint32_t low = static_cast<uint32_t>(p.key >> 32);
        const uint32_t high = static_cast<uint32_t>(p.key & 0xFFFFFFFFu);
        const bool live = SlotLive(low, p.genLow) && SlotLive(high, p.genHigh);
        if (p.trigger) {
            if (live)
                _events.push_back(
                    {EventType::TriggerExit, low, p.genLow, high, p.genHigh, 0, 0, glm::vec3(0.0f)});
            _pairs.RemoveAt(i);
        } else if (!live || _step - p.lastStep > CONTACT_GRACE_STEPS) {
            _pairs.RemoveAt(i);
        } else {
            ++i;
        }
    }
}

bool PhysicsWorld::FindLivePair(const btCollisionObject* o0, const btCollisionObject* o1, LivePair& pair) const {
    pair.idA = static_cast<uint32_t>(o0->getUserIndex());
    pair.idB = static_cast<uint32_t>(o1->getUserIndex());
    if (pair.idA >= _denseOfId.size() || pair.idB >= _denseOfId.size() || _denseOfId[pair.idA] == NO_SLOT ||
        _denseOfId[pair.idB] == NO_SLOT)
        return false;
    pair.genA = _genOfId[pair.idA];
    pair.genB = _genOfId[pair.idB];
    const bool aLow = pair.idA < pair.idB;
    pair.key = ContactPairTable::Key(pair.idA, pair.idB);
    pair.genLow = aLow ? pair.genA : pair.genB;
    pair.genHigh = aLow ? pair.genB : pair.genA;
    return true;
}

void PhysicsWorld::RenewSleepingTrigger(const btCollisionObject* o0, const btCollisionObject* o1) {
    LivePair pair;
    if (FindLivePair(o0, o1, pair))
        _pairs.Renew(pair.key, pair.genLow, pair.genHigh, _step);
}

// Bullet lists its manifolds in the order their pairs were found, which depends on the shape of
// its tree and so on every body that ever moved. The pairs that began in one step are handed
// to the hooks nearest first instead (the distance between the two colliders' centres), then
// by id: when a body enters two triggers side by side in the same step, the one whose centre is
// nearer acts first, whatever the tree looks like.
void PhysicsWorld::OrderNewTouches(size_t first) {
    if (_events.size() - first < 2)
        return;
    _touchOrder.clear();
    for (size_t i = first; i < _events.size(); ++i) {
        const Event& e = _events[i];
        const btVector3 d = SlotById(e.idA)->body->getWorldTransform().getOrigin() -
                            SlotById(e.idB)->body->getWorldTransform().getOrigin();
        _touchOrder.push_back({d.length2(), std::min(e.idA, e.idB), std::max(e.idA, e.idB), i});
    }
    std::sort(_touchOrder.begin(), _touchOrder.end(), [](const TouchOrder& a, const TouchOrder& b) {
        if (a.distance2 != b.distance2)
            return a.distance2 < b.distance2;
        if (a.low != b.low)
            return a.low < b.low;
        return a.high < b.high;
    });
    _eventScratch.assign(_events.begin() + static_cast<std::ptrdiff_t>(first), _events.end());
    for (size_t k = 0; k < _touchOrder.size(); ++k)
        _events[first + k] = _eventScratch[_touchOrder[k].event - first];
}

void PhysicsWorld::WriteBack() {
    // Crowd bodies: their frame positions, as they are (no matrix on the way), for those the
    // solver moved (never a held one); the others' transforms already say where they stand (the
    // sync reads every outside change into the solver). These writes are the solver's own, not
    // changes the next step must read.
    _planeMoves.SetPaused(true);
    const std::vector<uint32_t>& moved = _crowd.MovedBodies();
    for (size_t m = 0; m < moved.size(); ++m) {
        if (m + PREFETCH_AHEAD < moved.size())
            PrefetchTransform(_crowd.UserPointer(moved[m + PREFETCH_AHEAD]));
        const uint32_t b = moved[m];
        auto* t = static_cast<Transform*>(_crowd.UserPointer(b));
        const glm::vec2 p = _crowd.Position(b);
        const glm::vec3& now = t->LocalPosition();
        if (now.x != p.x || now.z != p.y)
            t->SetLocalPosition(glm::vec3(p.x, now.y, p.y));
    }
    _planeMoves.SetPaused(false);
    // The rest, skipping the crowd's by the byte beside each slot: a big crowd's slots are most of
    // the array, and walking them only to skip them was a fifth of this pass.
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (_denseOnPlane[i] != 0)
            continue;
        Slot& s = _slots[i];
        if (s.kind == Kind::Dynamic) {
            if (!s.body->isActive()) {
                s.lastVelocity = glm::vec3(0.0f);
                continue;
            }
            const btTransform& t = s.body->getWorldTransform();
            glm::quat r = s.rotates ? ToGlm(t.getRotation()) : s.lastRotation;
            glm::vec3 p = ToGlm(t.getOrigin());
            if (s.center != glm::vec3(0.0f))
                p -= r * s.center;
            WritePose(s, p, r, s.rotates);
            s.lastVelocity = ToGlm(s.body->getLinearVelocity());
        } else if (s.kind == Kind::Kinematic && (s.hasMovePosition || s.hasMoveRotation)) {
            WritePose(s, s.hasMovePosition ? s.movePosition : s.lastPosition,
                      s.hasMoveRotation ? s.moveRotation : s.lastRotation);
            s.hasMovePosition = s.hasMoveRotation = false;
        }
    }
}

// --- The crowd's plane ----------------------------------------------------------------

void PhysicsWorld::PullChildrenToCentre(const Transform& frame, float gain, float coreRadius) {
    if (!std::isfinite(gain) || !std::isfinite(coreRadius)) {
        Log::Error("Physics.PullChildrenToCentre: non-finite gain or radius ignored");
        return;
    }
    for (Pull& p : _pulls)
        if (p.frame == &frame) {
            p = {&frame, gain, coreRadius};
            return;
        }
    _pulls.push_back({&frame, gain, coreRadius});
}

const PhysicsWorld::Pull* PhysicsWorld::PullOf(const Transform* parent) const {
    if (parent == nullptr)
        return nullptr;
    for (const Pull& p : _pulls)
        if (p.frame == parent)
            return &p;
    return nullptr;
}

// On the plane: a crowd body with a solid sphere of its own under an unscaled parent; a dynamic
// one upright on its parent's plane (height frozen, free in x and z), a kinematic one held
// wherever its transform puts it.
bool PhysicsWorld::PlaneEligible(const Slot& slot) const {
    const Rigidbody* rb = slot.rigidbody;
    if (!slot.crowd || rb == nullptr || slot.kind == Kind::Static || slot.trigger || slot.anchor->destroyed)
        return false;
    if (dynamic_cast<const SphereCollider*>(slot.collider) == nullptr || slot.center.x != 0.0f ||
        slot.center.z != 0.0f)
        return false;
    const uint32_t c = rb->_constraints;
    if (slot.kind == Kind::Dynamic &&
        ((c & RigidbodyConstraints::FREEZE_POSITION_Y) == 0 ||
         (c & (RigidbodyConstraints::FREEZE_POSITION_X | RigidbodyConstraints::FREEZE_POSITION_Z)) != 0))
        return false;
    const Transform* parent = slot.transform->Parent();
    if (parent == nullptr)
        return false;
    const glm::vec3 scale = parent->LossyScale();
    return std::abs(scale.x - 1.0f) < 1e-4f && std::abs(scale.y - 1.0f) < 1e-4f &&
           std::abs(scale.z - 1.0f) < 1e-4f;
}

void PhysicsWorld::JoinPlane(Slot& slot, const glm::vec3& worldVelocity) {
    const Transform* parent = slot.transform->Parent();
    const auto* sphere = static_cast<const SphereCollider*>(slot.collider);
    const bool held = slot.kind == Kind::Kinematic;
    const uint32_t group =
        _crowd.FindOrAddGroup(parent, std::max(sphere->Radius(), 1e-4f), slot.center.y, slot.layer, held);
    const glm::quat rotation = parent->Rotation();
    _crowd.SetGroupRotation(group, rotation);
    const glm::vec3 local = slot.transform->LocalPosition();
    const glm::vec3 v = held ? glm::vec3(0.0f) : glm::conjugate(rotation) * worldVelocity;
    slot.plane = _crowd.AddBody(group, {local.x, local.z}, local.y, {v.x, v.z}, slot.rigidbody->_drag,
                                slot.rigidbody->_followsGroupPull, slot.id, slot.transform);
    slot.rigidbody->_onPlane = true;
    _denseOnPlane[_denseOfId[slot.id]] = 1;
    slot.transform->SetJournal(&_planeMoves, slot.id);
    slot.hasMovePosition = slot.hasMoveRotation = false;
}

void PhysicsWorld::DropFromPlane(Slot& slot) {
    const uint32_t moved = _crowd.RemoveBody(slot.plane);
    if (moved != CrowdSolver::NONE)
        if (Slot* m = SlotById(moved))
            m->plane = slot.plane;
    slot.plane = NO_SLOT;
    _denseOnPlane[_denseOfId[slot.id]] = 0;
    if (slot.transform->Journal() == &_planeMoves)
        slot.transform->SetJournal(nullptr);
    if (slot.rigidbody != nullptr)
        slot.rigidbody->_onPlane = false;
}

void PhysicsWorld::LeavePlane(Slot& slot) {
    const glm::vec3 velocity = PlaneVelocity(*slot.rigidbody);
    DropFromPlane(slot);
    glm::vec3 p;
    glm::quat r;
    ReadPose(*slot.transform, p, r);
    SetBodyPose(slot, p, r, true);
    slot.lastPosition = p;
    slot.lastRotation = r;
    // Back to the plane only once Bullet has had it for a step and nothing moved it since.
    slot.lastLocal = glm::vec3(std::numeric_limits<float>::quiet_NaN());
    slot.lastVelocity = velocity;
    slot.body->setLinearVelocity(ToBt(velocity) * slot.body->getLinearFactor());
    slot.body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    UpdateDamping(slot, _lastDt > 0.0f ? _lastDt : 0.02f);
    AddToBullet(slot);
}

// What moved crowd body `b` since the last step: its own transform (a teleport, or off the
// plane), a new parent or a new layer. Returns the next body to look at (the same index when
// this one left the plane and the last body took its place).
uint32_t PhysicsWorld::SyncPlaneBody(uint32_t b, bool checkLayer) {
    const auto* t = static_cast<const Transform*>(_crowd.UserPointer(b));
    const uint32_t group = _crowd.GroupOf(b);
    const glm::vec3& local = t->LocalPosition();
    const bool held = _crowd.GroupHeld(group);
    const bool off = t->Parent() != _crowd.GroupFrame(group) ||
                     (checkLayer && t->Owner().Layer() != _crowd.GroupLayer(group)) ||
                     (!held && std::abs(local.y - _crowd.Height(b)) > PLANE_TOLERANCE);
    if (off) {
        Slot* s = SlotById(_crowd.User(b));
        if (s->object->Layer() != s->layer && LayerCollisionMatrix::IsValidLayer(s->object->Layer()))
            s->layer = s->object->Layer(); // back at a later step, in the group of its new layer
        if (held && PlaneEligible(*s)) {
            // A held body goes wherever it is put: straight into the group of its new parent.
            DropFromPlane(*s);
            JoinPlane(*s, glm::vec3(0.0f));
            return b;
        }
        LeavePlane(*s);
        return b;
    }
    if (local.y != _crowd.Height(b))
        _crowd.SetHeight(b, local.y);
    const glm::vec2 at = _crowd.Position(b);
    if (local.x != at.x || local.z != at.y)
        _crowd.SetPosition(b, {local.x, local.z});
    return b + 1;
}

glm::vec3 PhysicsWorld::PlaneVelocity(const Rigidbody& rigidbody) const {
    const Slot* s = SlotById(rigidbody._slotId);
    if (s == nullptr || s->plane == NO_SLOT)
        return rigidbody._velocity;
    const glm::vec2 v = _crowd.Velocity(s->plane);
    return _crowd.GroupRotation(_crowd.GroupOf(s->plane)) * glm::vec3(v.x, 0.0f, v.y);
}

void PhysicsWorld::SetPlaneVelocity(const Rigidbody& rigidbody, const glm::vec3& velocity) {
    const Slot* s = SlotById(rigidbody._slotId);
    if (s == nullptr || s->plane == NO_SLOT)
        return;
    const glm::vec3 v = glm::conjugate(_crowd.GroupRotation(_crowd.GroupOf(s->plane))) * velocity;
    _crowd.SetVelocity(s->plane, {v.x, v.z});
}

void PhysicsWorld::AddPlaneAcceleration(const Rigidbody& rigidbody, const glm::vec3& acceleration) {
    const Slot* s = SlotById(rigidbody._slotId);
    if (s == nullptr || s->plane == NO_SLOT)
        return;
    const glm::vec3 a = glm::conjugate(_crowd.GroupRotation(_crowd.GroupOf(s->plane))) * acceleration;
    _crowd.AddAcceleration(s->plane, {a.x, a.z});
}

namespace {
// Every broadphase proxy whose box meets the query's.
struct CandidateCallback : btBroadphaseAabbCallback {
    explicit CandidateCallback(std::vector<uint32_t>& out) : out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        out.push_back(static_cast<uint32_t>(o->getUserIndex()));
        return true;
    }
    std::vector<uint32_t>& out;
};
} // namespace

void PhysicsWorld::StepCrowd(float dt) {
    if (_crowd.BodyCount() == 0) {
        _pulls.clear();
        return;
    }
    _crowd.BeginStep();
    const uint32_t groups = static_cast<uint32_t>(_crowd.GroupCount());
    _groupBoxes.resize(groups);
    for (uint32_t g = 0; g < groups; ++g) {
        const auto* frame = static_cast<const Transform*>(_crowd.GroupFrame(g));
        if (const Pull* pull = PullOf(frame))
            _crowd.SetPull(g, pull->gain, pull->coreRadius);
        const glm::quat q = frame->Rotation();
        _crowd.SetGroupRotation(g, q);
        // The group's bodies in world space: the box of its sphere centres, grown by a radius.
        const float r = _crowd.GroupRadius(g);
        const glm::vec2 lo = _crowd.GroupMin(g) - r, hi = _crowd.GroupMax(g) + r;
        const float yLo = _crowd.GroupLowest(g) + _crowd.GroupLift(g) - r - PLANE_TOLERANCE;
        const float yHi = _crowd.GroupHighest(g) + _crowd.GroupLift(g) + r + PLANE_TOLERANCE;
        const glm::vec3 origin = frame->Position();
        glm::vec3 mn(INFINITY), mx(-INFINITY);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 c((corner & 1) ? hi.x : lo.x, (corner & 2) ? yHi : yLo, (corner & 4) ? hi.y : lo.y);
            const glm::vec3 w = origin + q * c;
            mn = glm::min(mn, w);
            mx = glm::max(mx, w);
        }
        _groupBoxes[g] = {mn, mx};
        CrowdTouches(g, mn, mx);
    }
    for (uint32_t a = 0; a < groups; ++a)
        for (uint32_t b = a + 1; b < groups; ++b) {
            const GroupBox& A = _groupBoxes[a];
            const GroupBox& B = _groupBoxes[b];
            if (glm::any(glm::lessThan(A.max, B.min)) || glm::any(glm::lessThan(B.max, A.min)))
                continue;
            // Two kinematic bodies never meet, as in Bullet.
            if (_layers.Collides(_crowd.GroupLayer(a), _crowd.GroupLayer(b)) &&
                !(_crowd.GroupHeld(a) && _crowd.GroupHeld(b)))
                CrowdMeetsCrowd(a, b);
        }
    _crowd.Solve(dt);
    _pulls.clear();
}

// The Bullet colliders near a group (triggers, solids, bodies), each tested against the bodies
// in the grid cells it covers, in the group's frame.
void PhysicsWorld::CrowdTouches(uint32_t g, const glm::vec3& worldMin, const glm::vec3& worldMax) {
    _candidates.clear();
    CandidateCallback callback(_candidates);
    _broadphase->aabbTest(ToBt(worldMin), ToBt(worldMax), callback);
    if (_candidates.empty())
        return;
    // The tree hands them over in its own order, which shifts whenever any body moves in it;
    // taken by id, the touches (and the sums they make) do not depend on the tree's shape.
    std::sort(_candidates.begin(), _candidates.end());
    const auto* frame = static_cast<const Transform*>(_crowd.GroupFrame(g));
    const glm::quat q = _crowd.GroupRotation(g);
    const glm::quat qi = glm::conjugate(q);
    const glm::vec3 origin = frame->Position();
    const float r = _crowd.GroupRadius(g);
    const float lift = _crowd.GroupLift(g);
    const float lowest = _crowd.GroupLowest(g) + lift, highest = _crowd.GroupHighest(g) + lift;
    const int layer = _crowd.GroupLayer(g);
    const bool held = _crowd.GroupHeld(g);
    const glm::vec2 groupLo = _crowd.GroupMin(g) - r, groupHi = _crowd.GroupMax(g) + r;
    for (uint32_t id : _candidates) {
        const Slot* c = SlotById(id);
        if (c == nullptr || c->collider == nullptr || c->anchor->destroyed || c->shape == nullptr ||
            !_layers.Collides(layer, c->layer))
            continue;
        // A kinematic body meets only triggers and dynamic bodies, as in Bullet.
        if (held && !c->trigger && c->kind != Kind::Dynamic)
            continue;
        const btTransform& pose = c->body->getWorldTransform();
        const glm::vec3 centre = qi * (ToGlm(pose.getOrigin()) - origin);
        const glm::quat rotation = qi * ToGlm(pose.getRotation());
        const int type = c->shape->getShapeType();
        float sphereRadius = 0.0f;
        glm::vec3 half(0.0f);
        glm::vec3 extent;
        if (type == SPHERE_SHAPE_PROXYTYPE) {
            sphereRadius = static_cast<const btSphereShape*>(c->shape)->getRadius();
            extent = glm::vec3(sphereRadius);
        } else if (type == BOX_SHAPE_PROXYTYPE) {
            half = ToGlm(static_cast<const btBoxShape*>(c->shape)->getHalfExtentsWithMargin());
            const glm::mat3 m = glm::mat3_cast(rotation);
            extent = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
        } else {
            continue;
        }
        const glm::vec3 lo = centre - extent, hi = centre + extent;
        // Bodies stand at their height: a box wholly below or above their spheres (the road's
        // deck) never touches one, however wide it is.
        if (hi.y < lowest - r - PLANE_TOLERANCE || lo.y > highest + r + PLANE_TOLERANCE || hi.x < groupLo.x ||
            lo.x > groupHi.x || hi.z < groupLo.y || lo.z > groupHi.y)
            continue;
        const glm::quat rotationInverse = glm::conjugate(rotation);
        _crowd.Query(g, {lo.x - r, lo.z - r}, {hi.x + r, hi.z + r}, [&](uint32_t b, glm::vec2 p) {
            const glm::vec3 at(p.x, _crowd.Height(b) + lift, p.y);
            glm::vec3 normal; // from the collider towards the body, in the frame
            float depth;
            if (type == SPHERE_SHAPE_PROXYTYPE) {
                const glm::vec3 d = at - centre;
                const float l2 = glm::dot(d, d);
                const float reach = r + sphereRadius;
                if (l2 >= reach * reach)
                    return;
                const float l = std::sqrt(l2);
                normal = l > 1e-6f ? d / l : glm::vec3(0.0f, 0.0f, -1.0f);
                depth = reach - l;
            } else {
                const glm::vec3 inBox = rotationInverse * (at - centre);
                const glm::vec3 closest = glm::clamp(inBox, -half, half);
                const glm::vec3 d = inBox - closest;
                const float l2 = glm::dot(d, d);
                if (l2 >= r * r)
                    return;
                if (l2 > 1e-12f) {
                    const float l = std::sqrt(l2);
                    normal = rotation * (d / l);
                    depth = r - l;
                } else {
                    // The centre is inside the box: out through the nearest face.
                    const glm::vec3 room = half - glm::abs(inBox);
                    int axis = room.x < room.y ? (room.x < room.z ? 0 : 2) : (room.y < room.z ? 1 : 2);
                    glm::vec3 n(0.0f);
                    n[axis] = inBox[axis] < 0.0f ? -1.0f : 1.0f;
                    normal = rotation * n;
                    depth = room[axis] + r;
                }
            }
            const uint32_t bodySlot = _crowd.User(b);
            const Slot* body = SlotById(bodySlot);
            if (body == nullptr || c->object == body->object ||
                (c->follower && c->transform->IsChildOf(*body->transform)))
                return;
            CrowdEvent(bodySlot, id, c->trigger, origin + q * (at - normal * r), q * normal, -depth);
            if (!c->trigger) { // the solver leaves a held body where it is
                const glm::vec2 flat(normal.x, normal.z);
                const float l = glm::length(flat);
                if (l > 0.3f)
                    _crowd.AddContact(b, flat / l, depth);
            }
        });
    }
}

// Bodies of two crowds that meet (a fight between two groups on planes): each touch is a
// contact of both, and each body takes half the push (all of it against a held body).
void PhysicsWorld::CrowdMeetsCrowd(uint32_t ga, uint32_t gb) {
    const auto* frameA = static_cast<const Transform*>(_crowd.GroupFrame(ga));
    const auto* frameB = static_cast<const Transform*>(_crowd.GroupFrame(gb));
    const glm::quat qa = _crowd.GroupRotation(ga), qb = _crowd.GroupRotation(gb);
    const glm::quat qbInverse = glm::conjugate(qb);
    const glm::quat aFromB = glm::conjugate(qa) * qb;
    const glm::vec3 oa = frameA->Position(), ob = frameB->Position();
    const float ra = _crowd.GroupRadius(ga), rb = _crowd.GroupRadius(gb);
    const float liftA = _crowd.GroupLift(ga), liftB = _crowd.GroupLift(gb);
    const float reach = ra + rb;
    // Each body takes half the push; a body facing a held one takes it all (the solver leaves a
    // held body where it is).
    const float shareA = _crowd.GroupHeld(gb) ? 1.0f : 0.5f;
    const float shareB = _crowd.GroupHeld(ga) ? 1.0f : 0.5f;
    _crowd.GroupBodies(ga, [&](uint32_t ba, glm::vec2 p) {
        const glm::vec3 world = oa + qa * glm::vec3(p.x, _crowd.Height(ba) + liftA, p.y);
        const glm::vec3 inB = qbInverse * (world - ob);
        _crowd.Query(gb, {inB.x - reach, inB.z - reach}, {inB.x + reach, inB.z + reach}, [&](uint32_t bb, glm::vec2 o) {
            const glm::vec3 d = inB - glm::vec3(o.x, _crowd.Height(bb) + liftB, o.y);
            const float l2 = glm::dot(d, d);
            if (l2 >= reach * reach)
                return;
            const float l = std::sqrt(l2);
            const glm::vec3 normal = l > 1e-6f ? d / l : glm::vec3(1.0f, 0.0f, 0.0f); // B towards A, in B
            const float depth = reach - l;
            CrowdEvent(_crowd.User(ba), _crowd.User(bb), false, world - qb * normal * ra, qb * normal, -depth);
            const glm::vec2 inBFlat(normal.x, normal.z);
            if (glm::length(inBFlat) > 0.3f)
                _crowd.AddContact(bb, -glm::normalize(inBFlat), depth * shareB);
            const glm::vec3 inA = aFromB * normal;
            const glm::vec2 inAFlat(inA.x, inA.z);
            if (glm::length(inAFlat) > 0.3f)
                _crowd.AddContact(ba, glm::normalize(inAFlat), depth * shareA);
        });
    });
}

void PhysicsWorld::CrowdEvent(uint32_t bodySlot, uint32_t otherSlot, bool trigger, const glm::vec3& point,
                              const glm::vec3& normal, float separation) {
    const uint32_t genA = _genOfId[bodySlot];
    const uint32_t genB = _genOfId[otherSlot];
    const bool aLow = bodySlot < otherSlot;
    if (!_pairs.Touch(ContactPairTable::Key(bodySlot, otherSlot), aLow ? genA : genB, aLow ? genB : genA, _step,
                      trigger))
        return;
    const Slot* a = SlotById(bodySlot);
    const Slot* b = SlotById(otherSlot);
    if (a == nullptr || b == nullptr || a->collider == nullptr || b->collider == nullptr)
        return;
    Event e{trigger ? EventType::TriggerEnter : EventType::CollisionEnter,
            bodySlot,
            genA,
            otherSlot,
            genB,
            static_cast<uint32_t>(_contacts.size()),
            0,
            glm::vec3(0.0f)};
    if (!trigger) {
        auto velocityOf = [this](const Slot& s) {
            if (s.plane != NO_SLOT)
                return PlaneVelocity(*s.rigidbody);
            if (s.kind == Kind::Dynamic)
                return s.lastVelocity;
            if (s.kind == Kind::Kinematic)
                return ToGlm(s.body->getLinearVelocity());
            return glm::vec3(0.0f);
        };
        ContactPoint cp;
        cp.point = point;
        cp.normal = normal;
        cp.separation = separation;
        cp.thisCollider = a->collider;
        cp.otherCollider = b->collider;
        _contacts.push_back(cp);
        e.contactCount = 1;
        e.relativeVelocity = velocityOf(*a) - velocityOf(*b);
    }
    _events.push_back(e);
}

// --- Contact hooks --------------------------------------------------------------------

void PhysicsWorld::Dispatch() {
    _dispatching = true;
    for (size_t i = 0; i < _events.size(); ++i) {
        Deliver(_events[i], true);
        Deliver(_events[i], false);
    }
    _events.clear();
    _contacts.clear();
    _dispatching = false;
}

void PhysicsWorld::Deliver(const Event& e, bool sideA) {
    // Any earlier hook may have taken either side out of the world or destroyed it.
    auto stillValid = [this, &e] {
        if (!SlotLive(e.idA, e.genA) || !SlotLive(e.idB, e.genB))
            return false;
        const Slot* a = SlotById(e.idA);
        const Slot* b = SlotById(e.idB);
        return !a->anchor->destroyed && !b->anchor->destroyed && a->collider != nullptr &&
               b->collider != nullptr;
    };
    if (!stillValid())
        return;
    const Slot* self = SlotById(sideA ? e.idA : e.idB);
    const Slot* other = SlotById(sideA ? e.idB : e.idA);
    GameObject* object = self->object;
    Collider* otherCollider = other->collider;
    Collision collision;
    if (e.type == EventType::CollisionEnter) {
        collision.collider = otherCollider;
        collision.gameObject = other->object;
        collision.rigidbody = other->rigidbody;
        collision.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
        const ContactPoint* first = _contacts.data() + e.contactBegin;
        if (sideA) {
            collision.contacts = std::span<const ContactPoint>(first, e.contactCount);
        } else {
            _flipped.assign(first, first + e.contactCount);
            for (ContactPoint& cp : _flipped) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            collision.contacts = std::span<const ContactPoint>(_flipped.data(), _flipped.size());
        }
    }
    for (size_t k = 0; k < object->Components().size(); ++k) {
        Component* c = object->Components()[k].get();
        if (c->IsDestroyed() || !c->IsActiveAndEnabled())
            continue;
        try {
            switch (e.type) {
            case EventType::TriggerEnter:
                c->OnTriggerEnter(*otherCollider);
                break;
            case EventType::TriggerExit:
                c->OnTriggerExit(*otherCollider);
                break;
            case EventType::CollisionEnter:
                c->OnCollisionEnter(collision);
                break;
            }
        } catch (const std::exception& ex) {
            Log::Exception("Contact hook of " + object->Name() + " failed: " + ex.what());
        } catch (...) {
            Log::Exception("Contact hook of " + object->Name() + " failed");
        }
        if (!stillValid())
            return;
    }
}

// --- Queries --------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) const {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Log::Error("Physics.Raycast: non-finite origin, direction or distance");
        return false;
    }
    float length = glm::length(direction);
    if (length < 1e-12f) {
        Log::Error("Physics.Raycast: zero direction");
        return false;
    }
    if (maxDistance <= 0.0f)
        return false;
    constexpr float MAX_RAY = 1e6f; // "infinite" rays stop here, far beyond any level
    float distance = std::min(maxDistance, MAX_RAY);
    glm::vec3 dir = direction / length;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * distance);
    PhysicsRayCallback callback(*this, from, to, layerMask, triggers == QueryTriggerInteraction::Collide);
    _world->rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    const Slot* s = SlotById(static_cast<uint32_t>(callback.m_collisionObject->getUserIndex()));
    if (s == nullptr)
        return false;
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * distance;
    hit.collider = s->collider;
    return true;
}

} // namespace engine
