#pragma once
// The physics engine system: a Bullet world behind the engine's colliders and rigid bodies.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/TransformJournal.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPairTable.h"
#include "engine/physics/CrowdSolver.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/RaycastHit.h"
#include "engine/core/EngineSystem.h"

class btBroadphaseInterface;
class btDbvtBroadphase;
class btCollisionConfiguration;
struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class GameObject;
class PhysicsPairCache;
class Rigidbody;
class Transform;
class World;
struct ObjectAnchor;

/// Choices fixed when the world is made.
struct PhysicsSettings {
    enum class Broadphase { Dbvt, AxisSweep };
    /// Dynamic AABB tree (unbounded) or sweep-and-prune (bounded by worldMin / worldMax; bodies
    /// outside are clamped to the bounds by the broadphase).
    Broadphase broadphase = Broadphase::Dbvt;
    glm::vec3 worldMin{-1000.0f, -500.0f, -1000.0f};
    glm::vec3 worldMax{1000.0f, 500.0f, 10000.0f};
    int solverIterations = 10;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f}; ///< world units / s²
};

/// Seconds spent in the last step's phases (filled when profiling is on) and its counts.
struct PhysicsStepStats {
    double syncSeconds = 0.0;      ///< transforms and kinematic moves into Bullet
    double simulateSeconds = 0.0;  ///< Bullet's step
    double contactSeconds = 0.0;   ///< finding new and ended pairs
    double writeBackSeconds = 0.0; ///< dynamic poses back to transforms
    double dispatchSeconds = 0.0;  ///< contact hooks
    double crowdSeconds = 0.0;     ///< the crowd solver: grid, touches, pass (inside simulate)
    int bodies = 0;
    int crowdBodies = 0; ///< bodies on a crowd plane
    int manifolds = 0;
    int events = 0;
};

/// Owns the Bullet world. Join it to a runtime with `rt.AddSystem(std::make_unique<PhysicsWorld>())`;
/// colliders and rigid bodies find it there when they start running (those already running
/// when it was added join at its first step). Each physics step
/// (OnPhysicsStep, after every FixedUpdate) it:
///   1. syncs into Bullet: moved transforms (teleports), kinematic moves, layer changes, bodies
///      destroyed earlier in the frame leave;
///   2. steps Bullet once by exactly `dt` (no substeps; `dt` may change between steps);
///   3. finds pairs that began or ended touching (filtered by the layer matrix);
///   4. writes dynamic bodies' poses to their Transforms (of crowd bodies on a plane, those
///      the solver moved);
///   5. dispatches the buffered contact hooks to every running component of both objects.
/// Hooks may destroy, deactivate or despawn anything, the other object or their own included:
/// every event is checked again before each call, so no hook reaches a collider that has left
/// the world or a destroyed component. Trigger pairs get one enter when they start overlapping
/// and one exit when they stop; a pair whose collider leaves the world (disabled, deactivated,
/// destroyed) ends without an exit. Collision pairs get one enter per new contact; a contact
/// counts as ended after it has been gone for a few steps, so resting bodies do not re-enter.
/// Queries (Raycast) see the world as of the last step.
///
/// Crowd bodies (Rigidbody::SetCrowdBody) that stand on their parent's plane are not Bullet's:
/// the CrowdSolver moves them in their parent's frame (step 2 runs it after Bullet), finds what
/// touches them through its grid (triggers, solid colliders, bodies of other crowds) and feeds
/// those touches into the same pairs and hooks as Bullet's. A crowd body leaves the plane for
/// Bullet when it leaves its parent, or is moved off its height (a jump); it comes back once
/// Bullet has had it for a step, at the first step in which it is a child again and not moved
/// from outside since, at whatever height it then stands (back on the road after a jump, or on
/// a raised deck of its parent's, like the heap at the stairs' top). A kinematic crowd body is
/// held on its parent's plane wherever its transform puts it: found there by triggers and
/// dynamic bodies, moving nothing of Bullet's, and a free crowd body it overlaps gives way.
/// Bodies of one crowd report no contacts with each other, and rays do not hit bodies on a plane.
class PhysicsWorld : public EngineSystem {
public:
    /// Steps a collision pair may go untouched before a touch counts as a new contact.
    static constexpr uint32_t CONTACT_GRACE_STEPS = 3;

    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnPhysicsStep(Runtime& runtime, float dt) override;
    /// The same step without a runtime's frame around it.
    void Step(float dt);

    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity);

    /// Layers 0..31. Takes effect for contacts and triggers at the next step.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    const LayerCollisionMatrix& LayerMatrix() const { return _layers; }

    /// Closest collider hit by the ray within `maxDistance` world units on a layer in
    /// `layerMask` (bit n = layer n: 8 hits layer 3 only). Triggers are skipped unless asked.
    /// A ray starting inside a collider does not hit it.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;

    /// Number of simulated bodies and colliders.
    size_t BodyCount() const { return _slots.size(); }
    /// Crowd bodies on a plane right now (the rest of BodyCount is Bullet's).
    size_t CrowdPlaneBodyCount() const { return _crowd.BodyCount(); }

    /// For the next step only: every dynamic body that is a direct child of `frame` and follows
    /// group pulls (Rigidbody::SetFollowsGroupPull) and lies farther than `coreRadius` from the
    /// frame's origin in the road plane (world x, z) accelerates towards it by `gain` x its
    /// offset (1/s²). One call per step for a whole crowd, in a physics step hook (FixedUpdate);
    /// on the crowd plane it is part of the solver's pass.
    void PullChildrenToCentre(const Transform& frame, float gain, float coreRadius);
    /// Times the phases of each step into LastStepStats() (a few clock reads per step).
    void SetProfiling(bool on) { _profiling = on; }
    const PhysicsStepStats& LastStepStats() const { return _stats; }
    /// The underlying Bullet world, for diagnostics and benchmarks.
    btDiscreteDynamicsWorld& Bullet() { return *_world; }

    // --- Called by Collider and Rigidbody ---------------------------------------------
    /// Rebuilds the simulated parts of `object` from its running colliders and rigid body
    /// (velocities are kept). Allocates; O(components of the object).
    void RefreshObject(GameObject& object);
    /// True while another collider or rigid body of `object` is about to start running in the
    /// same activation (its OnEnable comes later): the last one to start builds the object once.
    bool PartsStillStarting(const GameObject& object) const;
    /// Applies a Rigidbody's settings to its simulated body.
    void ApplyBodySettings(Rigidbody& rigidbody);
    /// A crowd body on a plane: velocity in world units / s, set, or changed by `delta`.
    glm::vec3 PlaneVelocity(const Rigidbody& rigidbody) const;
    void SetPlaneVelocity(const Rigidbody& rigidbody, const glm::vec3& velocity);
    void AddPlaneAcceleration(const Rigidbody& rigidbody, const glm::vec3& acceleration);

    /// Height (frame y) within which a crowd body counts as standing on its parent's plane.
    static constexpr float PLANE_TOLERANCE = 1e-3f;

private:
    enum class Kind : uint8_t { Static, Kinematic, Dynamic };
    static constexpr uint32_t NO_SLOT = 0xFFFFFFFFu;
    // A body's broadphase filter group: its layer in the low bits, then what it is.
    static constexpr uint32_t GROUP_LAYER_MASK = 31u;
    static constexpr uint32_t GROUP_DYNAMIC = 1u << 5;
    static constexpr uint32_t GROUP_STATIC = 1u << 6;
    static constexpr uint32_t GROUP_TRIGGER = 1u << 7;
    static constexpr uint32_t GROUP_FOLLOWER = 1u << 8; // collider riding on a rigid body's subtree

    // One simulated object, kept in a dense array that the per-step loops walk in order.
    struct Slot {
        btRigidBody* body = nullptr;                // lives in _bodyChunks
        btCollisionShape* shape = nullptr;          // null: the shared empty shape
        std::unique_ptr<btCollisionShape> ownShape; // boxes; spheres share one shape per radius
        Transform* transform = nullptr;
        GameObject* object = nullptr;
        Collider* collider = nullptr;         // null for a rigid body without a collider
        Rigidbody* rigidbody = nullptr;       // null for static / kinematic colliders
        const ObjectAnchor* anchor = nullptr; // liveness of the component that owns the slot
        glm::vec3 center{0.0f};
        glm::vec3 lastPosition{0.0f}; // the transform pose last read or written
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 lastLocal{0.0f};   // the transform's local position last written (crowd bodies)
        glm::vec3 lastVelocity{0.0f}; // velocity at the end of the last step
        uint32_t seenChanges = 0;     // the transform's change count when its pose was last read
        glm::vec3 movePosition{0.0f};
        glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
        uint32_t id = NO_SLOT;
        int layer = 0;
        Kind kind = Kind::Static;
        bool trigger = false;
        bool hasMovePosition = false;
        bool hasMoveRotation = false;
        bool rotates = true;   // false when every rotation axis is frozen: no rotation to write back
        bool follower = false; // a collider without a body on an object in a rigid body's subtree
        bool crowd = false;    // a crowd body: on its parent's plane when it can be
        uint32_t plane = NO_SLOT; // index in the crowd solver while on a plane, else in Bullet
    };
    struct Pull {
        const Transform* frame;
        float gain;
        float coreRadius;
    };

    enum class EventType : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    struct Event {
        EventType type;
        uint32_t idA, genA, idB, genB;
        uint32_t contactBegin, contactCount; // in _contacts, seen from A
        glm::vec3 relativeVelocity;          // A's velocity minus B's
    };

    friend class Rigidbody;
    friend class Collider;
    friend struct PhysicsFilter;
    friend struct PhysicsRayCallback;

    Slot* SlotById(uint32_t id) {
        return id < _denseOfId.size() && _denseOfId[id] != NO_SLOT ? &_slots[_denseOfId[id]] : nullptr;
    }
    const Slot* SlotById(uint32_t id) const {
        return id < _denseOfId.size() && _denseOfId[id] != NO_SLOT ? &_slots[_denseOfId[id]] : nullptr;
    }
    bool SlotLive(uint32_t id, uint32_t gen) const;
    uint32_t AddSlot(GameObject& object, Collider* collider, Rigidbody* rigidbody);
    void RemoveSlot(uint32_t id);
    uint32_t FilterGroup(const Slot& slot) const;
    void WarnIfShapedByChildren(GameObject& object) const;
    btRigidBody* NewBody(const void* constructionInfo);
    void DeleteBody(btRigidBody* body);
    btCollisionShape* SharedSphere(float radius);
    void AddToBullet(Slot& slot);
    void RemoveFromBullet(Slot& slot);
    void ReadPose(const Transform& t, glm::vec3& position, glm::quat& rotation) const;
    void WritePose(Slot& slot, const glm::vec3& position, const glm::quat& rotation,
                   bool withRotation = true);
    void SetBodyPose(Slot& slot, const glm::vec3& position, const glm::quat& rotation, bool teleport);
    void UpdateDamping(Slot& slot, float dt);
    void SyncIn(float dt);
    bool PlaneEligible(const Slot& slot) const;
    void JoinPlane(Slot& slot, const glm::vec3& worldVelocity);
    void LeavePlane(Slot& slot);
    void DropFromPlane(Slot& slot);
    uint32_t SyncPlaneBody(uint32_t body, bool checkLayer);
    void StepCrowd(float dt);
    void CrowdTouches(uint32_t group, const glm::vec3& worldMin, const glm::vec3& worldMax);
    void CrowdMeetsCrowd(uint32_t a, uint32_t b);
    void CrowdEvent(uint32_t bodySlot, uint32_t otherSlot, bool trigger, const glm::vec3& point,
                    const glm::vec3& normal, float separation);
    const Pull* PullOf(const Transform* parent) const;
    void CollectContacts();
    /// The slots of a Bullet pair, when both are still here, with their pair table key.
    struct LivePair {
        uint32_t idA, idB, genA, genB;
        uint64_t key;
        uint32_t genLow, genHigh;
    };
    bool FindLivePair(const btCollisionObject* o0, const btCollisionObject* o1, LivePair& pair) const;
    /// Keeps the pair of a trigger and a body, both asleep, touching for this step.
    void RenewSleepingTrigger(const btCollisionObject* o0, const btCollisionObject* o1);
    void OrderNewTouches(size_t first);
    void WriteBack();
    void Dispatch();
    void Deliver(const Event& e, bool sideA);

    PhysicsSettings _settings;
    std::unique_ptr<btCollisionConfiguration> _configuration;
    // Sphere against box, both ways round: the exact closed-form test instead of the general
    // convex one (GJK and EPA), which Bullet's default configuration uses for the pair. Every
    // stickman on a box (the road, the stairs, the chest) is this pair.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _sphereBox, _boxSphere;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<PhysicsPairCache> _pairCache; // outlives the broadphase that uses it
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    /// The tree broadphase when that is the one in use. Its tree is only rebalanced a little at
    /// each step, so thousands of bodies added between two steps (a level being built) would
    /// make it a list; it is rebuilt whenever the bodies have doubled since the last rebuild.
    btDbvtBroadphase* _treeBroadphase = nullptr;
    size_t _bodiesAtLastRebalance = 0;
    size_t _treeBodies = 0; // bodies in Bullet other than visiting crowd bodies (`crowd` is fixed)
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btCollisionShape> _emptyShape;
    // Bodies are carved from chunks so that Bullet's per-body loops walk memory in order
    // rather than bodies scattered between the objects and components that own them.
    struct ChunkDeleter {
        void operator()(unsigned char* p) const;
    };
    std::vector<std::unique_ptr<unsigned char, ChunkDeleter>> _bodyChunks;
    std::vector<void*> _freeBodies;
    std::vector<std::pair<float, std::unique_ptr<btCollisionShape>>> _sphereShapes;

    std::vector<Slot> _slots;         // dense, walked every step
    std::vector<uint32_t> _denseOfId; // id -> index in _slots, NO_SLOT when free
    std::vector<uint32_t> _genOfId;   // bumped each time an id is freed
    std::vector<uint32_t> _freeIds;
    std::vector<uint8_t> _denseOnPlane; // beside _slots: 1 while the slot is on a crowd plane
    const World* _objects = nullptr;    // the runtime's world, for its count of layer changes
    uint64_t _layerChangesSeen = ~uint64_t{0};

    LayerCollisionMatrix _layers;
    uint32_t _dirtyLayers = 0; // layers whose matrix row changed since the last step
    bool _adopted = false;     // colliders that ran before the system was added have been taken in
    glm::vec3 _gravity;
    float _lastDt = 0.0f;
    uint32_t _step = 0;

    ContactPairTable _pairs;
    std::vector<Event> _events;
    std::vector<ContactPoint> _contacts;
    std::vector<ContactPoint> _flipped; // B's view of an event's contacts, reused
    struct TouchOrder {
        float distance2;
        uint32_t low, high;
        size_t event;
    };
    std::vector<TouchOrder> _touchOrder; // scratch for OrderNewTouches
    std::vector<Event> _eventScratch;
    bool _dispatching = false;

    bool _profiling = false;
    // Crowd bodies on a plane whose transforms changed themselves since the last step.
    TransformJournal _planeMoves;
    PhysicsStepStats _stats;

    CrowdSolver _crowd;
    std::vector<Pull> _pulls;           // asked for the coming step
    std::vector<uint32_t> _candidates;  // scratch: slot ids near a crowd
    struct GroupBox {
        glm::vec3 min, max;
    };
    std::vector<GroupBox> _groupBoxes; // world bounds of each crowd group this step
};

} // namespace engine
