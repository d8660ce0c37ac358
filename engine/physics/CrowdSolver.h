#pragma once
// The crowd's own solver: equal spheres standing on their group's plane, kept apart and pulled
// to the group's centre in one data-parallel pass over flat arrays.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// Simulates bodies that stand on the plane of their group. A group is one moving frame (the
/// transform the bodies are children of) with one sphere radius; a body is a point (x, z) in
/// that frame at a fixed height, with a velocity in the same frame. Because everything is in
/// the group's own frame, a running crowd costs what a standing one costs, and positions go
/// back to the transforms as local positions with no matrix work.
///
/// A step is three calls, all on the main thread:
///   1. BeginStep: drops empty groups and sorts every group's bodies into a uniform grid of
///      cells one diameter wide (a counting sort; O(bodies + cells), no allocation once sized);
///   2. queries (Query, GroupBodies) against that grid, through which the physics world finds
///      what touches the bodies, and AddContact for every solid touch, a one-way push;
///   3. Solve: one pass over the bodies in cell order that, for each body, adds the pull to the
///      group's centre (a spring outside a core disc), the accelerations given since the last
///      step and the drag, and pushes it out of every neighbour it overlaps; then the contacts
///      of step 2 are applied. The pass reads only the state of the previous step and writes
///      only its own body, so it is split across worker threads once a step holds at least
///      PARALLEL_MIN_BODIES bodies (below that, scheduling costs more than it saves).
/// Bodies of one group never report touching each other; only what the caller finds in step 2
/// becomes a contact.
class CrowdSolver {
public:
    static constexpr uint32_t NONE = 0xFFFFFFFFu;
    /// Bodies per step from which the pass is split across threads, and bodies per chunk then.
    static constexpr size_t PARALLEL_MIN_BODIES = 4096;
    static constexpr size_t PARALLEL_GRAIN = 2048;
    /// Cells per axis at most; bodies beyond the grid are counted in its edge cells.
    static constexpr int MAX_CELLS_PER_AXIS = 1024;
    /// Share of an overlap a body removes per step (the rest goes next step): below 1 so that a
    /// body pressed from several sides does not overshoot.
    static constexpr float SEPARATION_RELAXATION = 0.8f;
    /// Share of a push that carries on as the push's own velocity, and the share of that
    /// velocity kept per step while the body still touches a neighbour.
    static constexpr float PUSH_MOMENTUM = 1.0f;
    static constexpr float PUSH_MOMENTUM_KEPT = 0.7f;

    /// The group of `frame` (an opaque key, compared only) whose spheres have this radius, their
    /// centre `lift` above the body's origin, on physics layer `layer`; made when new. Returns
    /// its index, valid until the next BeginStep. The bodies of a `held` group are placed by
    /// their owner (kinematic bodies): the pass leaves them where they are, with no velocity,
    /// and they are in the grid only to be found.
    uint32_t FindOrAddGroup(const void* frame, float radius, float lift, int layer, bool held = false);
    const void* GroupFrame(uint32_t group) const { return _groups[group].frame; }
    bool GroupHeld(uint32_t group) const { return _groups[group].held; }
    float GroupRadius(uint32_t group) const { return _groups[group].radius; }
    float GroupLift(uint32_t group) const { return _groups[group].lift; }
    int GroupLayer(uint32_t group) const { return _groups[group].layer; }
    /// The frame's world rotation as last told: what turns the group's velocities into world ones
    /// when the frame itself can no longer be asked (its bodies leaving as it is destroyed).
    glm::quat GroupRotation(uint32_t group) const { return _groups[group].rotation; }
    void SetGroupRotation(uint32_t group, const glm::quat& rotation) { _groups[group].rotation = rotation; }
    size_t GroupCount() const { return _groups.size(); }
    /// Bodies of the group after the last BeginStep.
    size_t GroupBodyCount(uint32_t group) const { return _groups[group].count; }

    /// Adds a body at `position` (x, z in the group's frame) with `height` (its frame y, kept),
    /// `velocity` (x, z) and `drag` (1/s, as Rigidbody::SetDrag); `pulled`: see SetPulled.
    /// `user` and `userPointer` are the caller's, returned by User() and UserPointer().
    /// Returns the body's index.
    uint32_t AddBody(uint32_t group, glm::vec2 position, float height, glm::vec2 velocity, float drag,
                     bool pulled, uint32_t user, void* userPointer);
    /// Removes body `index`; the last body takes its index. Returns the user value of the body
    /// that moved (NONE when none did).
    uint32_t RemoveBody(uint32_t index);
    size_t BodyCount() const { return _x.size(); }

    uint32_t User(uint32_t body) const { return _user[body]; }
    void* UserPointer(uint32_t body) const { return _userPointer[body]; }
    void SetHeight(uint32_t body, float height) { _y[body] = height; }
    uint32_t GroupOf(uint32_t body) const { return _group[body]; }
    glm::vec2 Position(uint32_t body) const { return {_x[body], _z[body]}; }
    float Height(uint32_t body) const { return _y[body]; }
    glm::vec2 Velocity(uint32_t body) const { return {_vx[body], _vz[body]}; }
    /// Moves the body at once (a teleport: its velocity is kept).
    void SetPosition(uint32_t body, glm::vec2 position);
    void SetVelocity(uint32_t body, glm::vec2 velocity);
    void SetDrag(uint32_t body, float drag) { _carry[body].drag = drag; }
    /// Whether the group's pull acts on the body (a dying body lets go).
    void SetPulled(uint32_t body, bool pulled) { _carry[body].pulled = pulled ? 1u : 0u; }
    /// Acceleration (world units / s², in the group's frame) for the next Solve only.
    void AddAcceleration(uint32_t body, glm::vec2 acceleration);

    /// For the next Solve only: every body of `group` farther than `coreRadius` from the
    /// frame's origin (in x, z) accelerates towards it by `gain` x its offset.
    void SetPull(uint32_t group, float gain, float coreRadius);

    /// Step 1, see the class comment.
    void BeginStep();
    /// Calls fn(body, position) for every body of `group` whose grid cell meets the box
    /// [lo, hi] (x, z in the group's frame): a superset of the bodies whose centres lie in it.
    template <class Fn>
    void Query(uint32_t group, glm::vec2 lo, glm::vec2 hi, Fn&& fn) const;
    /// The group's bodies in cell order after BeginStep: fn(body, position) for each.
    template <class Fn>
    void GroupBodies(uint32_t group, Fn&& fn) const;
    /// Bounds (x, z) of the group's body centres at BeginStep.
    glm::vec2 GroupMin(uint32_t group) const { return _groups[group].lo; }
    glm::vec2 GroupMax(uint32_t group) const { return _groups[group].hi; }
    /// The lowest and highest of the group's body heights at BeginStep.
    float GroupLowest(uint32_t group) const { return _groups[group].yLo; }
    float GroupHighest(uint32_t group) const { return _groups[group].yHi; }
    /// A solid touch found in step 2: after the pass, `body` is moved `depth` along `normal`
    /// (unit, x, z in its frame) and loses its velocity into the surface. Ignored for held bodies.
    void AddContact(uint32_t body, glm::vec2 normal, float depth);
    /// Step 3, see the class comment. `dt` is the step in seconds.
    void Solve(float dt);
    /// The bodies the last Solve moved (in x or z), each once: the others stand where they
    /// stood, so a caller mirroring positions elsewhere need not look at them. Valid until the
    /// next change of the bodies.
    const std::vector<uint32_t>& MovedBodies() const { return _moved; }

private:
    struct Group {
        const void* frame = nullptr;
        float radius = 0.5f;
        float lift = 0.0f;
        int layer = 0;
        bool held = false;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float pullGain = 0.0f;
        float coreRadius = 0.0f;
        bool pull = false;
        // The grid of the current step.
        glm::vec2 lo{0.0f}, hi{0.0f}; // bounds of the centres
        float yLo = 0.0f, yHi = 0.0f; // and of the heights
        float cell = 1.0f;
        int nx = 1, nz = 1;
        uint32_t first = 0;       // first sorted index
        uint32_t count = 0;       // bodies
        std::vector<uint32_t> cellStart; // nx * nz + 1 offsets from `first`
    };
    // What a body's neighbours do to it, summed over the rows of its neighbourhood.
    struct Neighbourhood {
        float pushX = 0.0f, pushZ = 0.0f; // out of the overlaps
        float dvx = 0.0f, dvz = 0.0f;     // the closing speeds taken away
        int closing = 0;                  // neighbours it was closing in on
    };
    /// Centres nearer than this count as on the same spot.
    static constexpr float COINCIDENT = 1e-6f;
    /// How many bodies ahead the pass asks for the memory of the body it will reach.
    static constexpr size_t PREFETCH_AHEAD = 8;
    /// Slots past the last body in the sorted arrays, read (and ignored) by the scan's lanes.
    static constexpr size_t SCAN_PADDING = 3;

    struct Touch {
        uint32_t body;
        glm::vec2 normal;
        float depth;
    };

    int CellX(const Group& g, float x) const;
    int CellZ(const Group& g, float z) const;
    void ScanNeighbours(const Group& g, uint32_t k, Neighbourhood& near) const;
    void AddCoincident(uint32_t k, uint32_t j, float diameter, int lane, float (&sum)[4][4], int& closing) const;
    void SolveRange(size_t begin, size_t end, float dt);

    std::vector<Group> _groups;
    // Bodies, by index.
    // What the pass reads of a body apart from its place and velocity, and what it writes: one
    // block each, because the pass goes through the bodies in cell order, not by index, and
    // a block is one memory access where a field per array was one each.
    struct alignas(32) Carry {
        float ax = 0.0f, az = 0.0f;   // accelerations given since the last step
        float spx = 0.0f, spz = 0.0f; // velocity of the pushes, apart from the body's own
        float drag = 0.0f;
        uint32_t pulled = 0;
    };
    struct alignas(32) Next {
        float x, z, vx, vz, spx, spz;
    };
    std::vector<float> _x, _z, _y, _vx, _vz;
    std::vector<Carry> _carry;
    std::vector<uint32_t> _group, _user;
    std::vector<void*> _userPointer;
    // The pass's output, copied in after it.
    std::vector<Next> _next;
    // Bodies sorted by group then cell, for the neighbour scans.
    std::vector<float> _sx, _sz, _svx, _svz;
    std::vector<uint32_t> _sBody, _sGroup;
    // Each body's cell as z << 16 | x, by index and then sorted: the sort files the bodies by
    // it, and the scan reads it instead of working it out from the position again.
    std::vector<uint32_t> _cellXZ, _sCell;
    std::vector<Touch> _touches;
    std::vector<uint32_t> _moved;    // see MovedBodies
    std::vector<uint8_t> _movedFlag; // by index: already in _moved
};

template <class Fn>
void CrowdSolver::Query(uint32_t group, glm::vec2 lo, glm::vec2 hi, Fn&& fn) const {
    const Group& g = _groups[group];
    if (g.count == 0)
        return;
    const int x0 = CellX(g, lo.x), x1 = CellX(g, hi.x);
    const int z0 = CellZ(g, lo.y), z1 = CellZ(g, hi.y);
    for (int cz = z0; cz <= z1; ++cz)
        for (int cx = x0; cx <= x1; ++cx) {
            const size_t c = static_cast<size_t>(cz) * static_cast<size_t>(g.nx) + static_cast<size_t>(cx);
            for (uint32_t k = g.first + g.cellStart[c]; k < g.first + g.cellStart[c + 1]; ++k)
                fn(_sBody[k], glm::vec2(_sx[k], _sz[k]));
        }
}

template <class Fn>
void CrowdSolver::GroupBodies(uint32_t group, Fn&& fn) const {
    const Group& g = _groups[group];
    for (uint32_t k = g.first; k < g.first + g.count; ++k)
        fn(_sBody[k], glm::vec2(_sx[k], _sz[k]));
}

} // namespace engine
