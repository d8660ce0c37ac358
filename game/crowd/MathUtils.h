#pragma once
// Shared crowd geometry and screen numbers: the hexagonal formation, random points in a disc,
// the radius of a crowd's disc and the short "k" form of coins and rewards.

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Random;
}

namespace game {

/// Stateless helpers shared by the crowd, the enemy groups, the endings and the screens.
class MathUtils {
public:
    /// One local position per stickman on a hexagonal lattice of spacing `distance` (world
    /// units), centre first, then ring after ring: the six corners of a ring at 0°, 60°, …, 300°
    /// (angle measured from +x towards +z), then for rings 2 and up the points along each edge,
    /// the edge from 0° to 60° last. Always holds the centre, so a count of 0 or 1 gives one
    /// position. A full ring R ends the list at 1 + 3R(R + 1) positions. O(count), allocates.
    static std::vector<glm::vec3> GetStickmanFormationPos(int count, float distance);
    /// The same for a list of stickmen: only its size is read.
    template <class List>
    static std::vector<glm::vec3> GetStickmanFormationPos(const List& stickmen, float distance) {
        return GetStickmanFormationPos(static_cast<int>(stickmen.size()), distance);
    }

    /// A point drawn uniformly inside the disc of radius `size`, laid flat on the road:
    /// (x, 0, z). Draws from the live runtime's shared generator; without a runtime it logs an
    /// error and returns the centre.
    static glm::vec3 GetRandomCirclePos(float size);
    /// The same, drawing from `random`.
    static glm::vec3 GetRandomCirclePos(float size, engine::Random& random);

    /// The radius of a disc of `area`: √(area ÷ π). Groups pass their stickman count, so each
    /// stickman is given one unit of area.
    static float GetRadiusOfCircle(float area);

    /// Coins, prices and rewards as screens show them: below 1000 a whole number ("999"), then
    /// thousands with two decimals below 10 000 ("1.23k"), one below 100 000 ("12.3k") and none
    /// above ("250k"; a million is "1000k"). Rounds half away from zero.
    static std::string GetConvertedNumberToString(float value);
};

} // namespace game
