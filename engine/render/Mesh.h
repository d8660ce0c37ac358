#pragma once
// Triangle geometry in CPU memory: positions, normals, uvs, indices and their bounds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace engine {

/// An indexed triangle list, shared between renderers through `std::shared_ptr<Mesh>`. The GPU
/// copy is made on first draw and again whenever `Version()` changes, so code that edits the
/// arrays calls MarkChanged() (which also refreshes the bounds).
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals; ///< one per position (unit length)
    std::vector<glm::vec2> uvs;     ///< one per position; (0, 0) is the bottom-left of a texture
    std::vector<uint32_t> indices;  ///< three per triangle, counter-clockwise seen from outside

    /// Optional simpler stand-in drawn instead of this mesh for instances farther than
    /// `lowDetailDistance` world units from the camera (0: always this mesh). Crowds draw
    /// thousands of small distant figures where the detail cannot be seen.
    std::shared_ptr<Mesh> lowDetail;
    float lowDetailDistance = 0.0f;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    const Bounds& GetBounds() const { return _bounds; }
    uint64_t Version() const { return _version; }

    /// Call after editing the arrays: recomputes bounds, fills missing normals / uvs with
    /// defaults and bumps the version so the renderer uploads the new data.
    void MarkChanged();
    /// Smooth normals from the triangles (area-weighted), replacing the current ones.
    void RecalculateNormals();
    /// True when every index points at a vertex and the attribute arrays match in length.
    bool IsValid() const;

private:
    std::string _name;
    Bounds _bounds;
    uint64_t _version = 0;
};

} // namespace engine
