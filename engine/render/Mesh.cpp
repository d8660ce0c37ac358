/*
 * Derives the data that depends on a mesh's arrays. MarkChanged repairs normals and uvs whose
 * count differs from the positions, rebuilds the bounds and raises the version; RecalculateNormals
 * called alone touches neither bounds nor version.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::MarkChanged() {
    // Only counts are compared, so normals of moved vertices stay as they were unless
    // RecalculateNormals is called.
    if (normals.size() != positions.size())
        RecalculateNormals();
    if (uvs.size() != positions.size())
        uvs.resize(positions.size(), glm::vec2(0.0f));
    _bounds = Bounds{};
    for (const glm::vec3& p : positions)
        _bounds.Encapsulate(p);
    ++_version;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        // Counter-clockwise seen from outside in a left-handed world: the outward normal is
        // (c - a) x (b - a) with glm's right-handed cross product.
        glm::vec3 n = glm::cross(positions[c] - positions[a], positions[b] - positions[a]);
        // The cross product's length is twice the triangle's area, which gives larger faces more
        // weight.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        // Vertices without a usable sum get +y instead of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
}

bool Mesh::IsValid() const {
    if (normals.size() != positions.size() || uvs.size() != positions.size() || indices.size() % 3 != 0)
        return false;
    for (uint32_t i : indices)
        if (i >= positions.size())
            return false;
    return true;
}

} // namespace engine
