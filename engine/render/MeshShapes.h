#pragma once
// Procedural meshes built in code: the primitive shapes and combining parts into one mesh.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine::shapes {

/// Every shape is centred on the origin (the cone and the plane excepted, see below), has
/// outward unit normals, uvs in [0, 1] and triangles counter-clockwise seen from outside.
/// Each call allocates a new mesh; share the result between renderers.

/// A box of `size` world units (24 vertices, flat faces).
std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
/// A flat rectangle in the XZ plane facing +y, `width` along x and `depth` along z, with
/// `subdivisions` cells per side.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
/// A rectangle in the XY plane facing -z (towards a camera looking down +z).
std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
/// A capped cylinder along y.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
/// A cone along y: the base circle at y = 0, the tip at y = height.
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
/// A UV sphere.
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
/// A capsule along y; `height` is the total height including both half spheres.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);

/// One part of a combined mesh: a mesh and where it sits in the result.
struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.0f};
};
/// All parts merged into one mesh (positions transformed, normals by the inverse transpose),
/// so a figure made of several shapes draws as one mesh. Null parts are skipped.
std::shared_ptr<Mesh> Combine(const std::vector<MeshPart>& parts);

} // namespace engine::shapes
