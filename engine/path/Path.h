#pragma once
// A curve through the world measured by distance: the road's centre line that a follower runs on.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// A polyline in world space, parameterised by distance from its first point (world units).
/// Immutable once built, so one path can be shared by every follower on it. Lookups by
/// distance are O(log n) in points; distances outside [0, Length()] are clamped.
class Path {
public:
    /// A zero-length path at the origin.
    Path();
    /// Through `points` in order. Repeated consecutive points are dropped; an empty list logs an
    /// error and gives a zero-length path at the origin. Allocates.
    explicit Path(std::vector<glm::vec3> points);

    /// A straight path from `origin` along `direction` (default +z, the road's forward).
    static Path Line(const glm::vec3& origin, float length, const glm::vec3& direction = {0, 0, 1});
    /// A smooth path through `points` (a Catmull-Rom curve), sampled into `samplesPerSpan`
    /// straight pieces between each pair of points. Allocates.
    static Path Smooth(const std::vector<glm::vec3>& points, int samplesPerSpan = 8);

    float Length() const { return _cumulative.empty() ? 0.0f : _cumulative.back(); }
    const std::vector<glm::vec3>& Points() const { return _points; }

    glm::vec3 PointAt(float distance) const;
    /// Unit tangent at `distance`: the direction of the piece that holds it (at a joint, the
    /// piece that starts there; at the far end, the last piece). +z on a zero-length path.
    glm::vec3 DirectionAt(float distance) const;
    /// Distance along the path of the point on it nearest to `world`. O(n) in points.
    float ClosestDistance(const glm::vec3& world) const;

private:
    size_t PieceAt(float distance) const;

    std::vector<glm::vec3> _points;
    std::vector<float> _cumulative; // distance from the start to each point
};

} // namespace engine
