/*
 * Builds primitive shapes as indexed triangles and merges existing meshes. Each primitive appends
 * vertices with normals and uvs, joins them with indices, and hands the mesh to Finish, which
 * settles the winding from the vertex normals and calls MarkChanged. Generators may therefore list
 * corners in either direction, but must supply correct outward normals. Sphere and Capsule share
 * AddSphereRows and differ in the shift they give each half. Combine bypasses Finish and keeps the
 * winding its parts arrive with, apart from mirrored ones.
 */
#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::shapes {

namespace {

constexpr float PI = 3.14159265358979f;

/// Finishes a shape whose vertices carry analytic normals: any triangle wound against its
/// vertex normals is flipped, so every generator only has to get the vertices right.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
        uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
        glm::vec3 face = glm::cross(m->positions[c] - m->positions[a], m->positions[b] - m->positions[a]);
        glm::vec3 n = m->normals[a] + m->normals[b] + m->normals[c];
        // Swapping two corners reverses the face normal. Only the sign of the dot product counts,
        // so neither vector needs normalising, and a triangle with zero area gives 0 and stays as
        // it is.
        if (glm::dot(face, n) < 0.0f)
            std::swap(m->indices[i + 1], m->indices[i + 2]);
    }
    m->MarkChanged();
    return m;
}

uint32_t AddVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// The corners must run around the quad's edge, in either direction: the split is along the
// diagonal from a to c, so a crossed order would give overlapping triangles.
void AddQuadIndices(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

/// A ring band between two rows of a surface of revolution (rows of segments + 1 vertices).
void AddBand(Mesh& m, uint32_t row0, uint32_t row1, int segments) {
    for (int s = 0; s < segments; ++s)
        AddQuadIndices(m, row0 + s, row0 + s + 1, row1 + s + 1, row1 + s);
}

/// A flat disc at height y facing `up` (+1 or -1).
void AddCap(Mesh& m, float radius, float y, float up, int segments) {
    // The cap has its own vertices even where it meets a side wall, because its normals point
    // along y and shared ones would shade the rim as rounded.
    uint32_t centre = AddVertex(m, {0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        float x = std::cos(a), z = std::sin(a);
        AddVertex(m, {x * radius, y, z * radius}, {0, up, 0}, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
    }
    for (int s = 0; s < segments; ++s)
        m.indices.insert(m.indices.end(), {centre, first + s, first + s + 1});
}

} // namespace

std::shared_ptr<Mesh> Box(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>("Box");
    glm::vec3 h = size * 0.5f;
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : axes) {
        // Two axes spanning the face.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        uint32_t base = static_cast<uint32_t>(m->positions.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            // Before scaling, every coordinate is +1 or -1. With size (2, 4, 6), h is (1, 2, 3),
            // so corner (-1, 1) of the +x face lands at (1, -2, 3).
            glm::vec3 p = (n + u * c.x + v * c.y) * h;
            AddVertex(*m, p, n, {c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f});
        }
        AddQuadIndices(*m, base, base + 1, base + 2, base + 3);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions) {
    auto m = std::make_shared<Mesh>("Plane");
    int n = std::max(1, subdivisions);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(n);
            float v = static_cast<float>(j) / static_cast<float>(n);
            AddVertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Rows are n + 1 vertices long. With n = 2, cell i = 1, j = 1 starts at vertex 4 and
            // uses 4, 5, 8 and 7.
            uint32_t a = static_cast<uint32_t>(j * (n + 1) + i);
            AddQuadIndices(*m, a, a + 1, a + 1 + static_cast<uint32_t>(n + 1),
                           a + static_cast<uint32_t>(n + 1));
        }
    return Finish(m);
}

std::shared_ptr<Mesh> Quad(float width, float height) {
    auto m = std::make_shared<Mesh>("Quad");
    float w = width * 0.5f, h = height * 0.5f;
    AddVertex(*m, {-w, -h, 0}, {0, 0, -1}, {0, 0});
    AddVertex(*m, {w, -h, 0}, {0, 0, -1}, {1, 0});
    AddVertex(*m, {w, h, 0}, {0, 0, -1}, {1, 1});
    AddVertex(*m, {-w, h, 0}, {0, 0, -1}, {0, 1});
    AddQuadIndices(*m, 0, 1, 2, 3);
    return Finish(m);
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Cylinder");
    segments = std::max(3, segments);
    float h = height * 0.5f;
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s <= segments; ++s) {
            // The last column repeats the first position but with u = 1, so the texture's final
            // segment runs up to its edge instead of back to 0.
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float a = 2.0f * PI * u;
            glm::vec3 n(std::cos(a), 0, std::sin(a));
            AddVertex(*m, {n.x * radius, row ? h : -h, n.z * radius}, n, {u, static_cast<float>(row)});
        }
    // These row offsets count from vertex 0, so the side has to be added before the caps.
    AddBand(*m, 0, static_cast<uint32_t>(segments + 1), segments);
    AddCap(*m, radius, h, 1.0f, segments);
    AddCap(*m, radius, -h, -1.0f, segments);
    return Finish(m);
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Cone");
    segments = std::max(3, segments);
    // The slant runs (-radius, height) in the radial and y directions, and (1, slope) is
    // perpendicular to it: for radius 1 and height 2, -1 * 1 + 2 * 0.5 = 0. The floor on height
    // avoids dividing by zero.
    float slope = radius / std::max(height, 1e-6f);
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float a = 2.0f * PI * u;
            glm::vec3 n = glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
            // The tip is a whole row of vertices at one point, so that each column keeps its own
            // normal and u there.
            float r = row ? 0.0f : radius;
            AddVertex(*m, {std::cos(a) * r, row ? height : 0.0f, std::sin(a) * r}, n,
                      {u, static_cast<float>(row)});
        }
    uint32_t top = static_cast<uint32_t>(segments + 1);
    for (int s = 0; s < segments; ++s)
        m->indices.insert(m->indices.end(), {static_cast<uint32_t>(s), static_cast<uint32_t>(s + 1),
                                             top + static_cast<uint32_t>(s)});
    AddCap(*m, radius, 0.0f, -1.0f, segments);
    return Finish(m);
}

namespace {
/// Rows of a sphere-like surface from the south pole to the north pole. A capsule shifts the
/// lower half down by `lowerShift` and the upper half up by `upperShift`.
void AddSphereRows(Mesh& m, float radius, int segments, int rings, float lowerShift, float upperShift,
                   float totalHeight) {
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    // Rings + 1 latitude rows; a capsule duplicates the equator so both halves keep smooth normals.
    std::vector<std::pair<float, float>> rows; // (latitude, shift)
    for (int r = 0; r <= rings; ++r) {
        float lat = -PI * 0.5f + PI * static_cast<float>(r) / static_cast<float>(rings);
        float shift = lat < 0.0f ? lowerShift : upperShift;
        // The equator is found with integers, not by comparing lat with 0, and exists as a row
        // only when rings is even. With 8 rings it is r = 4, pushed twice; the band between the
        // two copies becomes the capsule's straight wall.
        if (lowerShift != upperShift && r * 2 == rings) {
            rows.push_back({lat, lowerShift});
            rows.push_back({lat, upperShift});
            continue;
        }
        rows.push_back({lat, shift});
    }
    for (auto [lat, shift] : rows) {
        float y = std::sin(lat), c = std::cos(lat);
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float a = 2.0f * PI * u;
            glm::vec3 n(std::cos(a) * c, y, std::sin(a) * c);
            glm::vec3 p = n * radius + glm::vec3(0, shift, 0);
            // The v coordinate follows height rather than latitude: on a capsule 2 units tall, y =
            // -1 gives 0 and y = 1 gives 1.
            AddVertex(m, p, n, {u, (p.y / totalHeight) + 0.5f});
        }
    }
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        AddBand(m, first + static_cast<uint32_t>(r * (segments + 1)),
                first + static_cast<uint32_t>((r + 1) * (segments + 1)), segments);
    // Bands at the poles have one degenerate triangle per quad; drop zero-area triangles.
    std::vector<uint32_t> kept;
    kept.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                  c = m.positions[m.indices[i + 2]];
        if (glm::length(glm::cross(b - a, c - a)) > 1e-10f)
            kept.insert(kept.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    }
    m.indices.swap(kept);
}
} // namespace

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>("Sphere");
    AddSphereRows(*m, radius, std::max(3, segments), std::max(2, rings), 0.0f, 0.0f, 2.0f * radius);
    return Finish(m);
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>("Capsule");
    // Half the straight part's length: radius 0.5 and height 2 give 0.5. A height below the
    // diameter gives 0, which leaves a plain sphere.
    float half = std::max(0.0f, height * 0.5f - radius);
    int r = std::max(2, rings);
    // An odd count is rounded up, 7 to 8 for instance, so that a row falls on the equator; without
    // one AddSphereRows has nothing to double and the wall would slant.
    if (r % 2)
        ++r;
    AddSphereRows(*m, radius, std::max(3, segments), r, -half, half, std::max(height, 2.0f * radius));
    return Finish(m);
}

std::shared_ptr<Mesh> Combine(const std::vector<MeshPart>& parts) {
    auto m = std::make_shared<Mesh>("Combined");
    for (const MeshPart& part : parts) {
        if (!part.mesh)
            continue;
        const Mesh& src = *part.mesh;
        // Keeps normals perpendicular under uneven scale: with scale (2, 1, 1), (1, 1, 0) becomes
        // (0.5, 1, 0) before it is normalised.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        // A part's indices count from its own first vertex, so they move up by the vertices
        // already merged: after a 24-vertex box, index 0 becomes 24.
        uint32_t base = static_cast<uint32_t>(m->positions.size());
        for (size_t i = 0; i < src.positions.size(); ++i) {
            m->positions.push_back(glm::vec3(part.transform * glm::vec4(src.positions[i], 1.0f)));
            // Short normal or uv arrays are padded so that all three stay equal in length;
            // otherwise MarkChanged would recalculate every normal in the result.
            glm::vec3 n = i < src.normals.size() ? normalMatrix * src.normals[i] : glm::vec3(0, 1, 0);
            float len = glm::length(n);
            m->normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
            m->uvs.push_back(i < src.uvs.size() ? src.uvs[i] : glm::vec2(0.0f));
        }
        // A mirroring transform turns the winding inside out; flip it back.
        bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
            if (mirrored)
                std::swap(b, c);
            m->indices.insert(m->indices.end(), {base + a, base + b, base + c});
        }
    }
    m->MarkChanged();
    return m;
}

} // namespace engine::shapes
