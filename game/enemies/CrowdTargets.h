#pragma once
// The crowd's living bodies as an enemy group's charge sees them: where they stand, and which of
// them is nearest to each charging body.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class Component;
class GameObject;
class Transform;
} // namespace engine

namespace game {

class IStickmanBody;

/// Owned by an enemy group; Refresh runs once per physics step of its charge, before the
/// NearestTo queries of that step. The targets are the children of the crowd's group object
/// that carry a stickman body, are alive and active, in the order of the children.
///
/// Finding a child's body component is a cast per component, and a grown crowd shows a
/// thousand bodies, so each child's body is remembered from one step to the next (the children keep
/// their order when others leave, so the walk lines them up with what it saw last). The link
/// is a Ref: it reads null once the child goes back to the pool or its body component is
/// destroyed, and the child is then looked at again. Liveness, activity and position are read
/// afresh every step. NearestTo gives the same body a scan of every place would, with the
/// same choice among equally near ones (the first in child order); for many queries against
/// many places it searches a grid of the places, built at the first query of such a Refresh.
class CrowdTargets {
public:
    /// Reads the places of `group`'s living, active bodies; none for a null group. `queries`:
    /// about how many NearestTo calls follow before the next Refresh (many build the grid).
    void Refresh(const engine::GameObject* group, size_t queries = 0);
    /// World positions of the targets, in child order.
    const std::vector<glm::vec3>& Places() const { return _places; }
    /// The place nearest to `from` across the road (height ignored), or `fallback` with none.
    glm::vec3 NearestTo(const glm::vec3& from, const glm::vec3& fallback);

    /// The place of `places` nearest to `from` across the road by a scan of all of them: the
    /// first of the nearest in their order, `fallback` with none. The definition the grid keeps.
    static glm::vec3 ScanNearest(const glm::vec3& from, const std::vector<glm::vec3>& places,
                                 const glm::vec3& fallback);

    /// Below this many places a scan is as quick as building and searching the grid.
    static constexpr size_t GRID_MIN_PLACES = 64;

private:
    struct Child {
        const engine::Transform* transform = nullptr;
        engine::Ref<engine::Component> component; // the body component, for its liveness
        const IStickmanBody* body = nullptr;      // the same component; valid while `component` reads it
    };

    static Child Look(const engine::Transform& child);
    void BuildGrid();
    glm::vec3 GridNearest(const glm::vec3& from) const;

    std::vector<Child> _children; // as seen at the last Refresh, in child order
    std::vector<glm::vec3> _places;

    // The grid over the places' x and z: `_cellStart[c] .. _cellStart[c + 1]` index
    // `_cellPlaces`, the places of cell c = row * _columns + column.
    bool _gridBuilt = false;
    bool _gridUsable = false; // every place finite: the grid cannot rank NaNs as the scan does
    float _originX = 0.0f, _originZ = 0.0f, _cellSize = 1.0f;
    int _columns = 0, _rows = 0;
    std::vector<uint32_t> _cellStart;
    std::vector<uint32_t> _cellPlaces;
    std::vector<uint32_t> _cellFill;   // scratch of BuildGrid
    std::vector<uint32_t> _placeCells; // scratch of BuildGrid: the cell of each place
    size_t _expectedQueries = 0; // as told by the last Refresh
};

} // namespace game
