#include "engine/physics/CrowdSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/jobs/ParallelFor.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

#if defined(__SSE2__)
// Lanes set in a four-lane mask (the machine's own count is not in the baseline instruction set).
constexpr int LANES_SET[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
#endif

// Two bodies on the very same spot (a spawn at the centre) part along a direction of their
// own, the same whichever of the two asks, so that they move apart and not together.
glm::vec2 PartingDirection(uint32_t a, uint32_t b) {
    uint32_t low = std::min(a, b), high = std::max(a, b);
    uint32_t h = low * 0x9E3779B1u ^ (high + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    const float angle = static_cast<float>(h & 0xFFFFu) * (6.2831853f / 65536.0f);
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    return a == low ? d : -d;
}

} // namespace

uint32_t CrowdSolver::FindOrAddGroup(const void* frame, float radius, float lift, int layer, bool held) {
    for (uint32_t i = 0; i < _groups.size(); ++i)
        if (_groups[i].frame == frame && _groups[i].radius == radius && _groups[i].lift == lift &&
            _groups[i].layer == layer && _groups[i].held == held)
            return i;
    Group g;
    g.frame = frame;
    g.radius = radius;
    g.lift = lift;
    g.layer = layer;
    g.held = held;
    _groups.push_back(std::move(g));
    return static_cast<uint32_t>(_groups.size() - 1);
}

uint32_t CrowdSolver::AddBody(uint32_t group, glm::vec2 position, float height, glm::vec2 velocity,
                              float drag, bool pulled, uint32_t user, void* userPointer) {
    _moved.clear();
    _x.push_back(position.x);
    _z.push_back(position.y);
    _y.push_back(height);
    _vx.push_back(velocity.x);
    _vz.push_back(velocity.y);
    Carry carry;
    carry.drag = drag;
    carry.pulled = pulled ? 1u : 0u;
    _carry.push_back(carry);
    _group.push_back(group);
    _user.push_back(user);
    _userPointer.push_back(userPointer);
    return static_cast<uint32_t>(_x.size() - 1);
}

uint32_t CrowdSolver::RemoveBody(uint32_t index) {
    _moved.clear(); // its indices would name other bodies now
    const size_t last = _x.size() - 1;
    uint32_t moved = NONE;
    if (index != last) {
        _x[index] = _x[last];
        _z[index] = _z[last];
        _y[index] = _y[last];
        _vx[index] = _vx[last];
        _vz[index] = _vz[last];
        _carry[index] = _carry[last];
        _group[index] = _group[last];
        _user[index] = _user[last];
        _userPointer[index] = _userPointer[last];
        moved = _user[index];
    }
    for (auto* v : {&_x, &_z, &_y, &_vx, &_vz})
        v->pop_back();
    _carry.pop_back();
    _group.pop_back();
    _user.pop_back();
    _userPointer.pop_back();
    // Contacts found this step for bodies that are no longer here are dropped; the moved
    // body's follow it.
    std::erase_if(_touches, [index](const Touch& t) { return t.body == index; });
    for (Touch& t : _touches)
        if (t.body == last)
            t.body = index;
    return moved;
}

void CrowdSolver::SetPosition(uint32_t body, glm::vec2 position) {
    _x[body] = position.x;
    _z[body] = position.y;
}

void CrowdSolver::SetVelocity(uint32_t body, glm::vec2 velocity) {
    _vx[body] = velocity.x;
    _vz[body] = velocity.y;
}

void CrowdSolver::AddAcceleration(uint32_t body, glm::vec2 acceleration) {
    _carry[body].ax += acceleration.x;
    _carry[body].az += acceleration.y;
}

void CrowdSolver::SetPull(uint32_t group, float gain, float coreRadius) {
    Group& g = _groups[group];
    g.pull = true;
    g.pullGain = gain;
    g.coreRadius = coreRadius;
}

void CrowdSolver::AddContact(uint32_t body, glm::vec2 normal, float depth) {
    _touches.push_back({body, normal, depth});
}

int CrowdSolver::CellX(const Group& g, float x) const {
    const int c = static_cast<int>(std::floor((x - g.lo.x) / g.cell));
    return std::clamp(c, 0, g.nx - 1);
}

int CrowdSolver::CellZ(const Group& g, float z) const {
    const int c = static_cast<int>(std::floor((z - g.lo.y) / g.cell));
    return std::clamp(c, 0, g.nz - 1);
}

void CrowdSolver::BeginStep() {
    // Groups left without bodies go; the others keep their order.
    std::vector<uint32_t> counts(_groups.size(), 0);
    for (uint32_t g : _group)
        ++counts[g];
    if (std::find(counts.begin(), counts.end(), 0u) != counts.end()) {
        std::vector<uint32_t> remap(_groups.size(), NONE);
        size_t kept = 0;
        for (size_t i = 0; i < _groups.size(); ++i)
            if (counts[i] != 0) {
                remap[i] = static_cast<uint32_t>(kept);
                counts[kept] = counts[i];
                if (kept != i)
                    _groups[kept] = std::move(_groups[i]);
                ++kept;
            }
        _groups.resize(kept);
        counts.resize(kept);
        for (uint32_t& g : _group)
            g = remap[g];
    }
    // Bounds, then the grid of every group.
    for (Group& g : _groups) {
        g.lo = glm::vec2(INFINITY);
        g.hi = glm::vec2(-INFINITY);
        g.yLo = INFINITY;
        g.yHi = -INFINITY;
        g.count = 0;
    }
    const size_t n = _x.size();
    if (_groups.size() == 1) {
        // The usual case, one crowd: plain minima and maxima the compiler keeps in registers.
        float loX = INFINITY, loZ = INFINITY, hiX = -INFINITY, hiZ = -INFINITY;
        float loY = INFINITY, hiY = -INFINITY;
        for (size_t i = 0; i < n; ++i) {
            loX = std::min(loX, _x[i]);
            hiX = std::max(hiX, _x[i]);
            loZ = std::min(loZ, _z[i]);
            hiZ = std::max(hiZ, _z[i]);
            loY = std::min(loY, _y[i]);
            hiY = std::max(hiY, _y[i]);
        }
        _groups[0].lo = {loX, loZ};
        _groups[0].hi = {hiX, hiZ};
        _groups[0].yLo = loY;
        _groups[0].yHi = hiY;
    } else {
        for (size_t i = 0; i < n; ++i) {
            Group& g = _groups[_group[i]];
            g.lo = glm::min(g.lo, glm::vec2(_x[i], _z[i]));
            g.hi = glm::max(g.hi, glm::vec2(_x[i], _z[i]));
            g.yLo = std::min(g.yLo, _y[i]);
            g.yHi = std::max(g.yHi, _y[i]);
        }
    }
    uint32_t first = 0;
    for (size_t gi = 0; gi < _groups.size(); ++gi) {
        Group& g = _groups[gi];
        g.first = first;
        first += counts[gi];
        g.cell = 2.0f * g.radius;
        const glm::vec2 extent = g.hi - g.lo;
        g.nx = std::clamp(static_cast<int>(extent.x / g.cell) + 1, 1, MAX_CELLS_PER_AXIS);
        g.nz = std::clamp(static_cast<int>(extent.y / g.cell) + 1, 1, MAX_CELLS_PER_AXIS);
        g.cellStart.assign(static_cast<size_t>(g.nx) * static_cast<size_t>(g.nz) + 1, 0);
    }
    _cellXZ.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Group& g = _groups[_group[i]];
        const int cx = CellX(g, _x[i]), cz = CellZ(g, _z[i]);
        _cellXZ[i] = static_cast<uint32_t>(cz) << 16 | static_cast<uint32_t>(cx);
        ++g.cellStart[static_cast<size_t>(cz * g.nx + cx) + 1];
    }
    for (Group& g : _groups)
        for (size_t c = 1; c < g.cellStart.size(); ++c)
            g.cellStart[c] += g.cellStart[c - 1];
    // The neighbour scan reads whole lanes of four: up to three past the last body.
    _sx.resize(n + SCAN_PADDING);
    _sz.resize(n + SCAN_PADDING);
    _svx.resize(n + SCAN_PADDING);
    _svz.resize(n + SCAN_PADDING);
    _sBody.resize(n);
    _sGroup.resize(n);
    _sCell.resize(n);
    // Scatter, using the count of each group as its running fill; cellStart is rebuilt after.
    for (size_t i = 0; i < n; ++i) {
        Group& g = _groups[_group[i]];
        const uint32_t xz = _cellXZ[i];
        const size_t c = static_cast<size_t>(xz >> 16) * static_cast<size_t>(g.nx) + (xz & 0xFFFFu);
        const uint32_t k = g.first + g.cellStart[c];
        ++g.cellStart[c];
        _sx[k] = _x[i];
        _sz[k] = _z[i];
        _svx[k] = _vx[i];
        _svz[k] = _vz[i];
        _sBody[k] = static_cast<uint32_t>(i);
        _sGroup[k] = _group[i];
        _sCell[k] = _cellXZ[i];
        ++g.count;
    }
    // Each start was advanced to the next cell's start: shift back by one cell.
    for (Group& g : _groups) {
        for (size_t c = g.cellStart.size() - 1; c > 0; --c)
            g.cellStart[c] = g.cellStart[c - 1];
        g.cellStart[0] = 0;
    }
}

// Adds what the bodies in the 3 x 3 cells around body k (at its sorted index) do to it: for each
// one overlapping it, the push out along the line between their centres (unhalved) and the
// closing speed it takes away (unhalved, counted in `closing`). Most of a crowded body's time
// goes here: in a squeezed crowd a body sees about 30 candidates and overlaps a dozen, so where
// the machine has the lanes the scan measures four candidates at a time.
//
// The sums are kept in four lanes: a row's candidates go to lanes 0, 1, 2, 3, 0, ... in turn,
// each lane adds its own in the candidates' order, and the four lane sums are added last, as
// (0 + 1) + (2 + 3). The version without lanes adds in exactly that order, so a crowd moves the
// same to the bit on every machine (the game's runs replay bit for bit).
void CrowdSolver::ScanNeighbours(const Group& g, uint32_t k, Neighbourhood& near) const {
    const float px = _sx[k], pz = _sz[k], vx = _svx[k], vz = _svz[k];
    const float diameter = 2.0f * g.radius;
    const float diameterSquared = diameter * diameter;
    // The rows of the 3 x 3 cells around: each is one run of sorted indices.
    const int cx = static_cast<int>(_sCell[k] & 0xFFFFu), cz = static_cast<int>(_sCell[k] >> 16);
    const int zFirst = std::max(cz - 1, 0), zLast = std::min(cz + 1, g.nz - 1);
    const size_t xFirst = static_cast<size_t>(std::max(cx - 1, 0));
    const size_t xEnd = static_cast<size_t>(std::min(cx + 1, g.nx - 1)) + 1;
#if defined(__SSE2__)
    const __m128 vPx = _mm_set1_ps(px), vPz = _mm_set1_ps(pz);
    const __m128 vVx = _mm_set1_ps(vx), vVz = _mm_set1_ps(vz);
    const __m128 vD = _mm_set1_ps(diameter), vD2 = _mm_set1_ps(diameterSquared);
    const __m128 vTiny = _mm_set1_ps(COINCIDENT), vOne = _mm_set1_ps(1.0f);
    const __m128 zero = _mm_setzero_ps();
    const __m128i self = _mm_set1_epi32(static_cast<int>(k));
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    // The lanes' sums: push x, push z, closing speed x, closing speed z; and the closing count,
    // kept here rather than in `near` so that it stays in a register.
    __m128 sumPushX = zero, sumPushZ = zero, sumDvx = zero, sumDvz = zero;
    int closingCount = 0;
    for (int z = zFirst; z <= zLast; ++z) {
        const size_t row = static_cast<size_t>(z) * static_cast<size_t>(g.nx);
        const uint32_t from = g.first + g.cellStart[row + xFirst], to = g.first + g.cellStart[row + xEnd];
        const __m128i end = _mm_set1_epi32(static_cast<int>(to));
        for (uint32_t j = from; j < to; j += 4) {
            // Lanes past the row's end or on the body itself take no part (the sorted arrays are
            // padded, so the loads past the end stay inside them).
            const __m128i index = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(j)), lanes);
            const __m128 valid = _mm_castsi128_ps(
                _mm_andnot_si128(_mm_cmpeq_epi32(index, self), _mm_cmpgt_epi32(end, index)));
            const __m128 dx = _mm_sub_ps(vPx, _mm_loadu_ps(&_sx[j]));
            const __m128 dz = _mm_sub_ps(vPz, _mm_loadu_ps(&_sz[j]));
            const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
            const __m128 in = _mm_and_ps(valid, _mm_cmplt_ps(d2, vD2));
            const int inMask = _mm_movemask_ps(in);
            if (inMask == 0)
                continue;
            const __m128 d = _mm_sqrt_ps(d2);
            const __m128 same = _mm_and_ps(in, _mm_cmplt_ps(d, vTiny));
            const __m128 live = _mm_andnot_ps(same, in);
            const __m128 safe = _mm_or_ps(_mm_and_ps(live, d), _mm_andnot_ps(live, vOne)); // no 0 / 0
            const __m128 ux = _mm_and_ps(live, _mm_div_ps(dx, safe));
            const __m128 uz = _mm_and_ps(live, _mm_div_ps(dz, safe));
            const __m128 overlap = _mm_sub_ps(vD, d);
            const __m128 closing = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(vVx, _mm_loadu_ps(&_svx[j])), ux),
                                              _mm_mul_ps(_mm_sub_ps(vVz, _mm_loadu_ps(&_svz[j])), uz));
            const __m128 closes = _mm_and_ps(live, _mm_cmplt_ps(closing, zero));
            // Lanes out of play hold zeros, and adding a zero changes no sum.
            sumPushX = _mm_add_ps(sumPushX, _mm_mul_ps(ux, overlap));
            sumPushZ = _mm_add_ps(sumPushZ, _mm_mul_ps(uz, overlap));
            sumDvx = _mm_sub_ps(sumDvx, _mm_and_ps(closes, _mm_mul_ps(ux, closing)));
            sumDvz = _mm_sub_ps(sumDvz, _mm_and_ps(closes, _mm_mul_ps(uz, closing)));
            closingCount += LANES_SET[_mm_movemask_ps(closes)];
            if (const int sameMask = _mm_movemask_ps(same); sameMask != 0) {
                // Bodies on the very same spot, rare: added into their lanes one by one.
                alignas(16) float sum[4][4];
                _mm_store_ps(sum[0], sumPushX);
                _mm_store_ps(sum[1], sumPushZ);
                _mm_store_ps(sum[2], sumDvx);
                _mm_store_ps(sum[3], sumDvz);
                for (int l = 0; l < 4; ++l)
                    if ((sameMask >> l & 1) != 0)
                        AddCoincident(k, j + static_cast<uint32_t>(l), diameter, l, sum, closingCount);
                sumPushX = _mm_load_ps(sum[0]);
                sumPushZ = _mm_load_ps(sum[1]);
                sumDvx = _mm_load_ps(sum[2]);
                sumDvz = _mm_load_ps(sum[3]);
            }
        }
    }
    // (0 + 1) + (2 + 3): the pairs' sums side by side, then the two pairs.
    auto total = [](__m128 v) {
        const __m128 pairs = _mm_add_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_movehl_ps(pairs, pairs)));
    };
    near.pushX += total(sumPushX);
    near.pushZ += total(sumPushZ);
    near.dvx += total(sumDvx);
    near.dvz += total(sumDvz);
    near.closing += closingCount;
#else
    float sum[4][4] = {}; // the lanes' sums, as above
    for (int z = zFirst; z <= zLast; ++z) {
        const size_t row = static_cast<size_t>(z) * static_cast<size_t>(g.nx);
        const uint32_t from = g.first + g.cellStart[row + xFirst], to = g.first + g.cellStart[row + xEnd];
        for (uint32_t j = from; j < to; ++j) {
            if (j == k)
                continue;
            const int l = static_cast<int>((j - from) & 3u);
            const float dx = px - _sx[j], dz = pz - _sz[j];
            const float d2 = dx * dx + dz * dz;
            if (d2 >= diameterSquared)
                continue;
            const float d = std::sqrt(d2);
            if (d < COINCIDENT) {
                AddCoincident(k, j, diameter, l, sum, near.closing);
                continue;
            }
            const float ux = dx / d, uz = dz / d;
            const float overlap = diameter - d;
            sum[0][l] += ux * overlap;
            sum[1][l] += uz * overlap;
            const float closing = (vx - _svx[j]) * ux + (vz - _svz[j]) * uz;
            if (closing < 0.0f) {
                sum[2][l] -= ux * closing;
                sum[3][l] -= uz * closing;
                ++near.closing;
            }
        }
    }
    near.pushX += (sum[0][0] + sum[0][1]) + (sum[0][2] + sum[0][3]);
    near.pushZ += (sum[1][0] + sum[1][1]) + (sum[1][2] + sum[1][3]);
    near.dvx += (sum[2][0] + sum[2][1]) + (sum[2][2] + sum[2][3]);
    near.dvz += (sum[3][0] + sum[3][1]) + (sum[3][2] + sum[3][3]);
#endif
}

// Two bodies on the very same spot part along a direction of their own (see PartingDirection),
// added into lane `lane` of the scan's sums.
void CrowdSolver::AddCoincident(uint32_t k, uint32_t j, float diameter, int lane, float (&sum)[4][4],
                                int& closing) const {
    const glm::vec2 u = PartingDirection(_sBody[k], _sBody[j]);
    sum[0][lane] += u.x * diameter;
    sum[1][lane] += u.y * diameter;
    const float closingSpeed = (_svx[k] - _svx[j]) * u.x + (_svz[k] - _svz[j]) * u.y;
    if (closingSpeed < 0.0f) {
        sum[2][lane] -= u.x * closingSpeed;
        sum[3][lane] -= u.y * closingSpeed;
        ++closing;
    }
}

void CrowdSolver::SolveRange(size_t begin, size_t end, float dt) {
    float drag = 0.0f, keep = 1.0f; // 1 / (1 + dt drag)
    for (size_t k = begin; k < end; ++k) {
#if defined(__GNUC__)
        // The pass walks the bodies in cell order, so their blocks are scattered: ask for the
        // ones a few bodies ahead.
        if (k + PREFETCH_AHEAD < end) {
            const uint32_t ahead = _sBody[k + PREFETCH_AHEAD];
            __builtin_prefetch(&_carry[ahead]);
            __builtin_prefetch(&_next[ahead], 1);
        }
#endif
        const uint32_t body = _sBody[k];
        const Group& g = _groups[_sGroup[k]];
        const float px = _sx[k], pz = _sz[k];
        if (g.held) {
            _next[body] = {px, pz, 0.0f, 0.0f, 0.0f, 0.0f};
            continue;
        }
        float vx = _svx[k], vz = _svz[k];
        // Accelerations: what was given since the last step, and the pull outside the core.
        const Carry& carry = _carry[body];
        float ax = carry.ax, az = carry.az;
        if (g.pull && carry.pulled != 0 && px * px + pz * pz > g.coreRadius * g.coreRadius) {
            ax -= px * g.pullGain;
            az -= pz * g.pullGain;
        }
        vx += ax * dt;
        vz += az * dt;
        // A crowd's bodies share one drag: its factor is worked out once per run of them.
        if (carry.drag != drag) {
            drag = carry.drag;
            keep = 1.0f / (1.0f + dt * drag);
        }
        vx *= keep;
        vz *= keep;
        // Neighbours in the 3 x 3 cells around: push out of every overlap and stop moving into it.
        Neighbourhood near;
        ScanNeighbours(g, static_cast<uint32_t>(k), near);
        float pushX = near.pushX * 0.5f, pushZ = near.pushZ * 0.5f;
        float dvx = near.dvx * 0.5f, dvz = near.dvz * 0.5f;
        const int closingContacts = near.closing;
        // The push becomes motion (as in position-based dynamics): a squeezed crowd springs
        // apart within a few steps instead of seeping apart a hair per step.
        // Each neighbour takes away the speed at which the two close in; several at once share
        // the work (their sum would send a squeezed body back faster than it came).
        if (closingContacts > 1) {
            dvx /= static_cast<float>(closingContacts);
            dvz /= static_cast<float>(closingContacts);
        }
        vx += dvx;
        vz += dvz;
        pushX *= SEPARATION_RELAXATION;
        pushZ *= SEPARATION_RELAXATION;
        // A body squeezed from every side moves at most a radius per step, however many
        // neighbours push it: without the cap a crowd pressed hard together would blow apart.
        const float pushSquared = pushX * pushX + pushZ * pushZ;
        if (pushSquared > g.radius * g.radius) {
            const float scale = g.radius / std::sqrt(pushSquared);
            pushX *= scale;
            pushZ *= scale;
        }
        // The push's own momentum: it lets a squeezed crowd spring apart in a few steps instead
        // of seeping apart a hair per step, and it ends with the last contact, so a body pushed
        // out of the crowd stops at its edge instead of flying on.
        float spreadX = 0.0f, spreadZ = 0.0f;
        if (pushX != 0.0f || pushZ != 0.0f) {
            spreadX = (carry.spx + pushX * PUSH_MOMENTUM / dt) * PUSH_MOMENTUM_KEPT;
            spreadZ = (carry.spz + pushZ * PUSH_MOMENTUM / dt) * PUSH_MOMENTUM_KEPT;
        }
        const float spreadSquared = (spreadX * spreadX + spreadZ * spreadZ) * dt * dt;
        if (spreadSquared > g.radius * g.radius) {
            const float scale = g.radius / (std::sqrt(spreadSquared));
            spreadX *= scale;
            spreadZ *= scale;
        }
        _next[body] = {px + (vx + spreadX) * dt + pushX, pz + (vz + spreadZ) * dt + pushZ, vx, vz, spreadX, spreadZ};
    }
}

void CrowdSolver::Solve(float dt) {
    const size_t n = _x.size();
    _next.resize(n);
    _moved.clear();
    _movedFlag.assign(n, 0);
    if (_sBody.size() == n) {
        const size_t grain = n >= PARALLEL_MIN_BODIES ? PARALLEL_GRAIN : n;
        ParallelFor(
            n, [this, dt](size_t begin, size_t end) { SolveRange(begin, end, dt); }, grain);
        // In index order: the accelerations given are used up.
        for (size_t i = 0; i < n; ++i) {
            const Next& next = _next[i];
            if (next.x != _x[i] || next.z != _z[i]) {
                _moved.push_back(static_cast<uint32_t>(i));
                _movedFlag[i] = 1;
            }
            _x[i] = next.x;
            _z[i] = next.z;
            _vx[i] = next.vx;
            _vz[i] = next.vz;
            _carry[i].spx = next.spx;
            _carry[i].spz = next.spz;
            _carry[i].ax = 0.0f;
            _carry[i].az = 0.0f;
        }
    } else {
        for (Carry& c : _carry)
            c.ax = c.az = 0.0f;
    }
    for (const Touch& t : _touches) {
        if (t.body >= n || _groups[_group[t.body]].held)
            continue;
        _x[t.body] += t.normal.x * t.depth;
        _z[t.body] += t.normal.y * t.depth;
        if (_movedFlag[t.body] == 0) {
            _moved.push_back(t.body);
            _movedFlag[t.body] = 1;
        }
        const float into = _vx[t.body] * t.normal.x + _vz[t.body] * t.normal.y;
        if (into < 0.0f) {
            _vx[t.body] -= t.normal.x * into;
            _vz[t.body] -= t.normal.y * into;
        }
    }
    _touches.clear();
    for (Group& g : _groups)
        g.pull = false;
}

} // namespace engine
