#include "game/enemies/CrowdTargets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/level/IStickmanBody.h"

namespace game {

namespace {

// How far past the last match the walk looks for a child it saw before: bodies leave a few at
// a time, and a child not found is only looked at again, so a miss costs time, never a target.
constexpr size_t LOOKAHEAD = 32;

// Queries from which a grid of many places pays for its building.
constexpr size_t GRID_MIN_QUERIES = 8;

// The distance NearestTo ranks by; the scan and the grid both use this one expression, so they
// rank every pair alike.
inline float AcrossRoad(const glm::vec3& place, const glm::vec3& from) {
    glm::vec3 delta = place - from;
    delta.y = 0.0f;
    return glm::dot(delta, delta);
}

inline bool Finite(const glm::vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

CrowdTargets::Child CrowdTargets::Look(const engine::Transform& child) {
    // The component GameObject::GetComponent<IStickmanBody> finds: the first live one.
    for (const auto& component : child.Owner().Components())
        if (const auto* body = dynamic_cast<const IStickmanBody*>(component.get());
            body != nullptr && !component->IsDestroyed())
            return Child{&child, engine::Ref<engine::Component>(component.get()), body};
    return Child{&child, {}, nullptr};
}

void CrowdTargets::Refresh(const engine::GameObject* group, size_t queries) {
    _places.clear();
    _gridBuilt = false;
    _expectedQueries = queries;
    if (group == nullptr) {
        _children.clear();
        return;
    }
    // `_children` is rewritten in place: entry `write` is the child at hand, `read` the first
    // entry of the last walk not lined up yet. Children that left only free entries, so
    // write <= read; the entries in between are free.
    size_t write = 0, read = 0;
    for (const engine::Transform* child : group->GetTransform().Children()) {
        bool known = false;
        const size_t end = std::min(_children.size(), read + LOOKAHEAD);
        for (size_t k = read; k < end; ++k) {
            if (_children[k].transform != child)
                continue;
            read = k + 1;
            // Read null: the child went back to the pool since (and may be out again) or lost
            // its body component.
            if (_children[k].component.Get() != nullptr) {
                if (k != write)
                    _children[write] = std::move(_children[k]);
                known = true;
            }
            break;
        }
        if (!known) {
            if (write < read) {
                _children[write] = Look(*child);
            } else if (write < _children.size()) {
                // Takes the place of an entry not lined up yet; at worst its child is looked at
                // again.
                _children[write] = Look(*child);
                read = write + 1;
            } else {
                _children.push_back(Look(*child));
                read = write + 1;
            }
        }
        const Child& seen = _children[write++];
        if (seen.body != nullptr && !seen.body->GetDieStatus() && child->Owner().ActiveInHierarchy())
            _places.push_back(child->Position());
    }
    _children.resize(write);
}

glm::vec3 CrowdTargets::ScanNearest(const glm::vec3& from, const std::vector<glm::vec3>& places,
                                    const glm::vec3& fallback) {
    glm::vec3 best = fallback;
    float bestDistance = -1.0f;
    for (const glm::vec3& place : places) {
        const float distance = AcrossRoad(place, from);
        if (bestDistance < 0.0f || distance < bestDistance) {
            bestDistance = distance;
            best = place;
        }
    }
    return best;
}

glm::vec3 CrowdTargets::NearestTo(const glm::vec3& from, const glm::vec3& fallback) {
    if (_places.empty())
        return fallback;
    if (_places.size() >= GRID_MIN_PLACES && _expectedQueries >= GRID_MIN_QUERIES) {
        if (!_gridBuilt)
            BuildGrid();
        if (_gridUsable && Finite(from))
            return GridNearest(from);
    }
    return ScanNearest(from, _places, fallback);
}

void CrowdTargets::BuildGrid() {
    _gridBuilt = true;
    _gridUsable = false;
    const size_t n = _places.size();
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minZ = minX, maxZ = maxX;
    for (const glm::vec3& p : _places) {
        if (!Finite(p))
            return;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    const double spanX = static_cast<double>(maxX) - minX, spanZ = static_cast<double>(maxZ) - minZ;
    // About four places a cell where they spread evenly, and never more cells than four a place.
    double cell = std::sqrt(std::max(spanX * spanZ, 1e-6) * 4.0 / static_cast<double>(n));
    cell = std::max({cell, spanX / 4096.0, spanZ / 4096.0, 1e-3});
    double columns = std::floor(spanX / cell) + 1.0, rows = std::floor(spanZ / cell) + 1.0;
    while (columns * rows > 4.0 * static_cast<double>(n)) {
        cell *= 1.25;
        columns = std::floor(spanX / cell) + 1.0;
        rows = std::floor(spanZ / cell) + 1.0;
    }
    _originX = minX;
    _originZ = minZ;
    _cellSize = static_cast<float>(cell);
    _columns = static_cast<int>(columns);
    _rows = static_cast<int>(rows);

    // Each place's cell, once; a place on a cell's far edge may land in the next cell, which
    // the search allows for.
    const double perCell = 1.0 / static_cast<double>(_cellSize);
    _placeCells.resize(n);
    const size_t cells = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
    _cellStart.assign(cells + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = _places[i];
        const int column = std::min(static_cast<int>((static_cast<double>(p.x) - _originX) * perCell), _columns - 1);
        const int row = std::min(static_cast<int>((static_cast<double>(p.z) - _originZ) * perCell), _rows - 1);
        const uint32_t at = static_cast<uint32_t>(row * _columns + column);
        _placeCells[i] = at;
        ++_cellStart[at + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        _cellStart[c + 1] += _cellStart[c];
    _cellPlaces.resize(n);
    _cellFill.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (size_t i = 0; i < n; ++i)
        _cellPlaces[_cellFill[_placeCells[i]]++] = static_cast<uint32_t>(i);
    _gridUsable = true;
}

glm::vec3 CrowdTargets::GridNearest(const glm::vec3& from) const {
    const double x = from.x, z = from.z;
    const auto clampedCell = [](double at, int count) {
        return static_cast<int>(std::clamp(std::floor(at), 0.0, static_cast<double>(count - 1)));
    };
    const int column = clampedCell((x - _originX) / _cellSize, _columns);
    const int row = clampedCell((z - _originZ) / _cellSize, _rows);
    // Rounding in the cell of a place and in the distances is far below this: a place in a cell
    // is at least the gap between the query and the cell's bounds, less the slack, away.
    const double slack = 1e-5 * (std::abs(x) + std::abs(z) + std::abs(static_cast<double>(_originX)) +
                                 std::abs(static_cast<double>(_originZ)) +
                                 static_cast<double>(_cellSize) * (_columns + _rows));
    const auto gap = [&](double at, double origin, int index) {
        const double low = origin + static_cast<double>(index) * _cellSize, high = low + _cellSize;
        const double outside = at < low ? low - at : (at > high ? at - high : 0.0);
        return std::max(0.0, outside - slack);
    };
    size_t best = _places.size();
    float bestDistance = 0.0f;
    // Nothing in a cell this far off can come nearer than the best so far, or as near.
    const auto beaten = [&](double gapX, double gapZ) {
        return best != _places.size() && static_cast<double>(bestDistance) < (gapX * gapX + gapZ * gapZ) * (1.0 - 1e-5);
    };
    const auto visit = [&](int c, int r) {
        const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(_columns) + static_cast<size_t>(c);
        for (uint32_t k = _cellStart[cell]; k < _cellStart[cell + 1]; ++k) {
            const size_t i = _cellPlaces[k];
            const float distance = AcrossRoad(_places[i], from);
            // The scan keeps the first of equally near places: the lowest index.
            if (best == _places.size() || distance < bestDistance || (distance == bestDistance && i < best)) {
                best = i;
                bestDistance = distance;
            }
        }
    };
    // One row of cells, outwards from the query's column; the gaps only grow that way.
    const auto searchRow = [&](int r, double gapZ) {
        bool left = true, right = true;
        for (int step = 0; left || right; ++step) {
            if (left) {
                const int c = column - step;
                if (c < 0 || beaten(gap(x, _originX, c), gapZ))
                    left = false;
                else
                    visit(c, r);
            }
            if (right && step > 0) {
                const int c = column + step;
                if (c >= _columns || beaten(gap(x, _originX, c), gapZ))
                    right = false;
                else
                    visit(c, r);
            }
            if (step == 0 && column + 1 >= _columns)
                right = false;
        }
    };
    // Rows outwards from the query's row.
    bool down = true, up = true;
    for (int step = 0; down || up; ++step) {
        if (down) {
            const int r = row - step;
            const double gapZ = r >= 0 ? gap(z, _originZ, r) : 0.0;
            if (r < 0 || beaten(0.0, gapZ))
                down = false;
            else
                searchRow(r, gapZ);
        }
        if (up && step > 0) {
            const int r = row + step;
            const double gapZ = r < _rows ? gap(z, _originZ, r) : 0.0;
            if (r >= _rows || beaten(0.0, gapZ))
                up = false;
            else
                searchRow(r, gapZ);
        }
        if (step == 0 && row + 1 >= _rows)
            up = false;
    }
    return _places[best];
}

} // namespace game
