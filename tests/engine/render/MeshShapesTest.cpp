/*
 * Checks the geometry of the built-in shapes, of combined meshes and of meshes edited in place. A
 * table of ShapeCase entries drives one parameterised test that compares bounds and tests each
 * triangle's winding against a point inside the shape. The Combine tests rely on the same winding
 * rule, and the last test covers the version number that signals a changed mesh.
 */
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/MeshShapes.h"

using namespace engine;

struct ShapeCase {
    const char* name;
    // A function rather than a finished mesh, so that the shape is built inside the test and not
    // while the tests are being registered.
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 size;   // expected bounds size
    glm::vec3 centre; // a point inside, for the outward-winding check (shapes are convex)
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, AreValidConvexAndWoundOutwards) {
    auto m = GetParam().make();
    ASSERT_TRUE(m->IsValid());
    ASSERT_GT(m->TriangleCount(), 0u);
    glm::vec3 size = m->GetBounds().Size();
    EXPECT_NEAR(size.x, GetParam().size.x, 1e-3f);
    EXPECT_NEAR(size.y, GetParam().size.y, 1e-3f);
    EXPECT_NEAR(size.z, GetParam().size.z, 1e-3f);
    int inward = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        glm::vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                  c = m->positions[m->indices[i + 2]];
        // The operand order sets the sign: swapping the two edges would turn each outward triangle
        // into an inward one.
        glm::vec3 face = glm::cross(c - a, b - a); // outward for counter-clockwise seen from outside
        glm::vec3 out = (a + b + c) / 3.0f - GetParam().centre;
        // Triangles without area give 0 and are not counted.
        if (glm::dot(face, out) < 0.0f)
            ++inward;
    }
    EXPECT_EQ(inward, 0) << GetParam().name;
    for (const glm::vec3& n : m->normals)
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

// Flat shapes have no inside, so their point lies on one side and fixes the way they must face:
// the plane's point is below it, so it faces up, and the quad's is at z = 1, so it faces -z.
INSTANTIATE_TEST_SUITE_P(
    Primitives, Shapes,
    ::testing::Values(ShapeCase{"box",
                                [] {
                                    return shapes::Box({1, 2, 3});
                                },
                                {1, 2, 3},
                                {0, 0, 0}},
                      ShapeCase{"sphere", [] { return shapes::Sphere(0.5f); }, {1, 1, 1}, {0, 0, 0}},
                      ShapeCase{"cylinder", [] { return shapes::Cylinder(0.5f, 2); }, {1, 2, 1}, {0, 0, 0}},
                      ShapeCase{"cone", [] { return shapes::Cone(0.5f, 1); }, {1, 1, 1}, {0, 0.3f, 0}},
                      ShapeCase{"capsule", [] { return shapes::Capsule(0.5f, 2); }, {1, 2, 1}, {0, 0, 0}},
                      ShapeCase{"plane", [] { return shapes::Plane(4, 6, 3); }, {4, 0, 6}, {0, -1, 0}},
                      ShapeCase{"quad", [] { return shapes::Quad(2, 1); }, {2, 1, 0}, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CombineMeshes, TransformsPartsIntoOneMesh) {
    auto box = shapes::Box();
    auto sphere = shapes::Sphere(0.5f);
    // The sphere is scaled first and then moved, so it has radius 1 around y = 2 and spans 1 to 3.
    // The box spans 0 to 1, which gives the bounds checked below. The part without a mesh must add
    // nothing.
    auto m = shapes::Combine({{box, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0})},
                              {sphere, glm::scale(glm::translate(glm::mat4(1.0f), {0, 2, 0}), glm::vec3(2))},
                              {nullptr, glm::mat4(1.0f)}});
    ASSERT_TRUE(m->IsValid());
    EXPECT_EQ(m->VertexCount(), box->VertexCount() + sphere->VertexCount());
    EXPECT_EQ(m->TriangleCount(), box->TriangleCount() + sphere->TriangleCount());
    EXPECT_NEAR(m->GetBounds().min.y, 0.0f, 1e-4f);
    EXPECT_NEAR(m->GetBounds().max.y, 3.0f, 1e-4f);
    EXPECT_NEAR(m->GetBounds().Size().x, 2.0f, 1e-4f);
}

TEST(CombineMeshes, MirroredPartsKeepOutwardWinding) {
    auto box = shapes::Box();
    // A scale of -1 on one axis turns triangles inside out, so Combine has to reverse their index
    // order to keep them facing outwards.
    auto m = shapes::Combine({{box, glm::scale(glm::mat4(1.0f), {-1, 1, 1})}});
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        glm::vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                  c = m->positions[m->indices[i + 2]];
        // The box is centred on the origin, so the triangle's midpoint itself serves as the
        // outward direction.
        EXPECT_GT(glm::dot(glm::cross(c - a, b - a), (a + b + c) / 3.0f), 0.0f);
    }
}

TEST(MeshVersion, ChangesWhenMarkedSoTheRendererUploadsAgain) {
    auto m = shapes::Box();
    uint64_t v = m->Version();
    m->positions[0].x += 5.0f;
    // Positions are public and edited directly, so the mesh learns of the change here; both the
    // version and the bounds must follow. The bounds check needs the first vertex on the +x side:
    // 0.5 + 5 = 5.5.
    m->MarkChanged();
    EXPECT_GT(m->Version(), v);
    EXPECT_GT(m->GetBounds().max.x, 5.0f);
}
