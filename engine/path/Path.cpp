/*
 * Represents a polyline by its points and, in a parallel list, the distance along it at which each
 * is reached. Construction keeps both lists non-empty and equally long, which the queries rely on.
 * Line and Smooth only prepare points for the constructor. PointAt and DirectionAt turn a distance
 * into a piece through PieceAt, while ClosestDistance goes from a position back to a distance.
 */
#include "engine/path/Path.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

Path::Path() : _points{glm::vec3(0.0f)}, _cumulative{0.0f} {}

Path::Path(std::vector<glm::vec3> points) {
    if (points.empty()) {
        Log::Error("Path: built from no points; using a zero-length path at the origin");
        points.emplace_back(0.0f);
    }
    _points.reserve(points.size());
    _cumulative.reserve(points.size());
    for (const glm::vec3& p : points) {
        if (!_points.empty()) {
            // Measured from the last kept point, not the last input point, so a run of tiny steps
            // adds up until it passes the threshold.
            float step = glm::distance(_points.back(), p);
            if (step <= 1e-6f)
                continue; // a zero-length piece has no direction
            _cumulative.push_back(_cumulative.back() + step);
        } else {
            _cumulative.push_back(0.0f);
        }
        _points.push_back(p);
    }
}

Path Path::Line(const glm::vec3& origin, float length, const glm::vec3& direction) {
    // The test is on the squared length, so directions of about 1e-6 or shorter fall back to +Z
    // instead of being normalized.
    glm::vec3 dir = glm::dot(direction, direction) > 1e-12f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
    if (length < 0.0f) {
        Log::Error("Path::Line: negative length; using 0");
        length = 0.0f;
    }
    return Path({origin, origin + dir * length});
}

Path Path::Smooth(const std::vector<glm::vec3>& points, int samplesPerSpan) {
    if (points.size() < 3)
        return Path(points);
    samplesPerSpan = std::max(samplesPerSpan, 1);
    std::vector<glm::vec3> out;
    out.reserve((points.size() - 1) * static_cast<size_t>(samplesPerSpan) + 1);
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // The ends are mirrored so the curve starts and stops heading along its first and last
        // pieces.
        glm::vec3 p1 = points[i], p2 = points[i + 1];
        glm::vec3 p0 = i > 0 ? points[i - 1] : p1 * 2.0f - p2;
        glm::vec3 p3 = i + 2 < n ? points[i + 2] : p2 * 2.0f - p1;
        // Stops short of t = 1, because that point is the next span's t = 0; the final point is
        // added after the loops.
        for (int s = 0; s < samplesPerSpan; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(samplesPerSpan);
            float t2 = t * t, t3 = t2 * t;
            // Uniform Catmull-Rom: t = 0 gives p1 and t = 1 gives p2, so the curve passes through
            // the input points.
            out.push_back(0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
        }
    }
    out.push_back(points.back());
    return Path(std::move(out));
}

size_t Path::PieceAt(float distance) const {
    // The piece [i, i + 1] with cumulative[i] <= distance < cumulative[i + 1], the last one at
    // the far end.
    auto it = std::upper_bound(_cumulative.begin(), _cumulative.end(), distance);
    size_t next = static_cast<size_t>(it - _cumulative.begin());
    // Needs at least two points, which both callers check first. With cumulative 0, 5, 8, distance
    // 5 gives next = 2 and so piece 1; distance 8 gives 3, clamped to 2, again piece 1.
    next = std::clamp<size_t>(next, 1, _points.size() - 1);
    return next - 1;
}

glm::vec3 Path::PointAt(float distance) const {
    if (_points.size() < 2)
        return _points.front();
    distance = std::clamp(distance, 0.0f, Length());
    size_t i = PieceAt(distance);
    float span = _cumulative[i + 1] - _cumulative[i];
    float t = (distance - _cumulative[i]) / span;
    return _points[i] + (_points[i + 1] - _points[i]) * t;
}

glm::vec3 Path::DirectionAt(float distance) const {
    if (_points.size() < 2)
        return {0, 0, 1};
    size_t i = PieceAt(std::clamp(distance, 0.0f, Length()));
    return glm::normalize(_points[i + 1] - _points[i]);
}

float Path::ClosestDistance(const glm::vec3& world) const {
    if (_points.size() < 2)
        return 0.0f;
    float best = 0.0f, bestSq = 3.4e38f;
    for (size_t i = 0; i + 1 < _points.size(); ++i) {
        glm::vec3 a = _points[i], ab = _points[i + 1] - a;
        float span = _cumulative[i + 1] - _cumulative[i];
        // Projects onto the piece as a fraction of its length, held to its ends: for ab = (4, 0,
        // 0) and an offset of (3, 5, 0), 12 / 16 = 0.75.
        float t = std::clamp(glm::dot(world - a, ab) / (span * span), 0.0f, 1.0f);
        glm::vec3 d = a + ab * t - world;
        float sq = glm::dot(d, d);
        // Strict comparison, so on a tie the earlier piece wins.
        if (sq < bestSq) {
            bestSq = sq;
            best = _cumulative[i] + span * t;
        }
    }
    return best;
}

} // namespace engine
