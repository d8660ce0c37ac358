/*
 * Checks the generated stickman animations as geometry: triangle budgets, bounds, movement between
 * frames, the bow's position and the playing speed. Most tests walk the library's animations and
 * measure vertices directly, with a trace naming the one that failed. The last test draws each
 * frame with a small software rasteriser and compares the covered pixels, which catches poses that
 * have valid numbers but show too little or hardly move. The library is fetched from a runtime, so
 * each test that uses it creates the runtime first and keeps it alive.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/FlipBook.h"
#include "engine/image/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/image/PngFile.h"
#include "engine/core/Runtime.h"
#include "game/crowd/StickmanAnimationLibrary.h"
#include "game/crowd/StickmanMeshes.h"

using game::AnimationList;
using game::StickmanAnimationLibrary;

namespace {

// Flat silhouettes of a mesh, drawn with a depth buffer and one light: enough to see a pose
// and to count the pixels it covers.
class SilhouetteRaster {
public:
    // The image is held by reference and must outlive the raster. Depths start at 1e30, farther
    // than any drawn point, and are never cleared, so figures drawn later at the same place
    // compete with earlier ones.
    SilhouetteRaster(engine::Image& image, glm::mat3 view, float pixelsPerUnit)
        : _image(image), _view(view), _scale(pixelsPerUnit),
          _depth(static_cast<size_t>(image.Width() * image.Height()), 1e30f) {}

    // Draws `mesh` with its feet centre at pixel (originX, originY); returns the pixels covered.
    int Draw(const engine::Mesh& mesh, int originX, int originY, int cellWidth, int cellHeight) {
        // The mask is relative to the cell, not the picture, so the shapes of two frames drawn in
        // different columns can be compared pixel by pixel.
        std::vector<bool> covered(static_cast<size_t>(cellWidth * cellHeight), false);
        // From above, left and the viewer's side, fixed in the picture.
        const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.7f, -0.6f));
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            glm::vec3 p[3];
            glm::vec3 normal(0.0f);
            for (int k = 0; k < 3; ++k) {
                uint32_t index = mesh.indices[t + static_cast<size_t>(k)];
                // Pixel rows grow downwards, so y is subtracted: at 90 pixels per unit, a point 1
                // unit up lies 90 rows above originY. Depth stays in world units because it is
                // only compared with other depths.
                glm::vec3 v = _view * mesh.positions[index];
                p[k] = {static_cast<float>(originX) + v.x * _scale,
                        static_cast<float>(originY) - v.y * _scale, v.z};
                // The three vertex normals are summed to give one shade for the whole triangle.
                // The length doesn't matter, as the sum is normalised before use.
                normal += mesh.normals[index];
            }
            // Shade runs from 0.35 facing away from the light to 1.0 facing it, so unlit parts
            // stay visible against the background.
            float shade = 0.35f + 0.65f * std::max(0.0f, glm::dot(glm::normalize(_view * normal), light));
            engine::Color color{0.15f * shade, 0.45f * shade, 0.95f * shade, 1.0f};
            // The box around the triangle is clamped to the picture, which keeps the depth index
            // and SetPixel in range for figures that reach past an edge.
            int minX = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
            int maxX =
                std::min(_image.Width() - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
            int minY = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
            int maxY = std::min(_image.Height() - 1,
                                static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
            // Twice the signed area. Triangles seen edge-on come out near zero and are skipped,
            // since the weights below divide by this value.
            float area = Edge(p[0], p[1], p[2]);
            if (std::abs(area) < 1e-9f)
                continue;
            for (int y = minY; y <= maxY; ++y)
                for (int x = minX; x <= maxX; ++x) {
                    // Pixels are tested at their centres, hence the half.
                    glm::vec3 q(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
                    // Dividing by the signed area makes the weights positive inside the triangle
                    // whichever way it is wound, so back faces are drawn too and depth decides
                    // what shows. The third weight follows because the three add up to 1.
                    float w0 = Edge(p[1], p[2], q) / area, w1 = Edge(p[2], p[0], q) / area,
                          w2 = 1.0f - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0)
                        continue;
                    float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
                    size_t at = static_cast<size_t>(y * _image.Width() + x);
                    // On equal depth the triangle drawn first stays.
                    if (z >= _depth[at])
                        continue;
                    _depth[at] = z;
                    _image.SetPixel(x, y, color);
                    // The origin is the middle of the cell across and 4 pixels above its bottom.
                    // For a 100 by 110 cell with origin (50, 106), the cell's top left is pixel
                    // (0, 0).
                    int cx = x - (originX - cellWidth / 2), cy = y - (originY - cellHeight + 4);
                    // Pixels outside the cell are still painted, but they don't count as coverage.
                    if (cx >= 0 && cy >= 0 && cx < cellWidth && cy < cellHeight)
                        covered[static_cast<size_t>(cy * cellWidth + cx)] = true;
                }
        }
        _lastCoverage = covered;
        // Counts distinct pixels, so overlapping triangles don't raise the number.
        return static_cast<int>(std::count(covered.begin(), covered.end(), true));
    }
    // The next Draw replaces the contents, so copy the mask to keep it for comparison.
    const std::vector<bool>& LastCoverage() const { return _lastCoverage; }

private:
    // Twice the signed area of abc in the picture plane; z plays no part. The sign tells on which
    // side of the line from a to b the point c lies.
    static float Edge(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    }
    engine::Image& _image;
    glm::mat3 _view;
    float _scale;
    std::vector<float> _depth;
    std::vector<bool> _lastCoverage;
};

// Side view: forward (+z) to the right of the picture, nearer the viewer = smaller depth.
glm::mat3 SideView() {
    return glm::mat3(glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)); // columns: x->z, y->y, z->x
}

// The play camera's view: from behind the crowd and above, turned a little to the right.
glm::mat3 CrowdCameraView() {
    float down = glm::radians(30.0f), turn = glm::radians(25.0f);
    // Already of unit length: about (0.37, -0.5, 0.78), looking ahead, down and slightly to the
    // right.
    glm::vec3 forward(std::sin(turn) * std::cos(down), -std::sin(down), std::cos(turn) * std::cos(down));
    glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    glm::vec3 up = glm::cross(forward, right);
    // glm takes the vectors as columns. Transposed they become rows, so multiplying by a point
    // gives its distance along right, up and forward, with forward serving as depth.
    return glm::transpose(glm::mat3(right, up, forward));
}

// Counts over the shared length only, so masks of different sizes don't read out of range.
int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

} // namespace

TEST(StickmanAnimationLibrary, EveryAnimationHasEightToTwelveValidLowPolyFrames) {
    engine::Runtime rt;
    const auto& library = StickmanAnimationLibrary::Get(rt);
    for (const auto& animation : library.All()) {
        SCOPED_TRACE(StickmanAnimationLibrary::NameOf(animation.name));
        EXPECT_GE(animation.meshes.size(), 8u);
        EXPECT_LE(animation.meshes.size(), 12u);
        EXPECT_GT(animation.framesPerSecond, 0.0f);
        for (const auto& mesh : animation.meshes) {
            ASSERT_NE(mesh, nullptr);
            ASSERT_TRUE(mesh->IsValid());
            EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
            // An index past the last vertex would make the later tests read outside the arrays, so
            // it stops the test at once.
            for (uint32_t index : mesh->indices)
                ASSERT_LT(index, mesh->VertexCount());
            for (const glm::vec3& n : mesh->normals)
                ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
            EXPECT_GT(mesh->TriangleCount(), 150u);
            EXPECT_LT(mesh->TriangleCount(), 600u) << "thousands of bodies share the screen";
            ASSERT_NE(mesh->lowDetail, nullptr) << "distant bodies draw a coarse stand-in";
            EXPECT_TRUE(mesh->lowDetail->IsValid());
            // Whole-number form of "under 60 percent of the triangles": for a mesh of 500, the
            // coarse one must have fewer than 300.
            EXPECT_LT(mesh->lowDetail->TriangleCount() * 5, mesh->TriangleCount() * 3);
            EXPECT_NEAR(mesh->lowDetail->GetBounds().max.y, mesh->GetBounds().max.y, 0.02f)
                << "the same pose";
            EXPECT_NEAR(mesh->lowDetail->GetBounds().max.z, mesh->GetBounds().max.z, 0.03f)
                << "the same pose";
            EXPECT_GT(mesh->lowDetailDistance, 0.0f);
        }
    }
    // The addresses are compared, so a second library with equal contents would fail.
    EXPECT_EQ(&library, &StickmanAnimationLibrary::Get(rt)) << "one library per runtime";
}

TEST(StickmanAnimationLibrary, FramesStandOnTheGroundWithinTheDocumentedSize) {
    engine::Runtime rt;
    const auto& library = StickmanAnimationLibrary::Get(rt);
    for (const auto& animation : library.All()) {
        SCOPED_TRACE(StickmanAnimationLibrary::NameOf(animation.name));
        for (const auto& mesh : animation.meshes) {
            const engine::Bounds& b = mesh->GetBounds();
            EXPECT_GE(b.min.y, -1e-4f) << "nothing sinks into the road";
            EXPECT_LE(b.min.y, 0.06f) << "feet near the road (a running stride leaves the ground a little)";
            EXPECT_LE(b.max.y, 1.2f);
            EXPECT_GE(b.max.y, 0.75f);
            // The larger of the reach to the left and to the right, measured from the centre line
            // the body stands on.
            EXPECT_LE(std::max(-b.min.x, b.max.x), 0.55f);
            EXPECT_LE(std::max(-b.min.z, b.max.z), 0.6f);
        }
    }
    // Standing still the figure is STICKMAN_HEIGHT tall and fits inside a 0.25 crowd body.
    for (const auto& mesh : library.GetAnimation(AnimationList::Idle).meshes) {
        const engine::Bounds& b = mesh->GetBounds();
        EXPECT_NEAR(b.max.y - b.min.y, game::STICKMAN_HEIGHT, 0.05f);
        // Each vertex is measured from the upright axis. The corners of the bounding box would
        // overstate the reach, as no vertex need lie there.
        for (const glm::vec3& p : mesh->positions)
            ASSERT_LE(std::hypot(p.x, p.z), 0.25f);
    }
}

TEST(StickmanAnimationLibrary, ConsecutiveFramesOfEveryLoopDiffer) {
    engine::Runtime rt;
    for (const auto& animation : StickmanAnimationLibrary::Get(rt).All()) {
        SCOPED_TRACE(StickmanAnimationLibrary::NameOf(animation.name));
        EXPECT_TRUE(animation.loops);
        size_t n = animation.meshes.size();
        for (size_t f = 0; f < n; ++f) {
            const auto& a = *animation.meshes[f];
            const auto& b = *animation.meshes[(f + 1) % n]; // the wrap from the last frame too
            // The comparison below pairs vertices by index, so it only means something when both
            // frames have the same vertices in the same order.
            ASSERT_EQ(a.VertexCount(), b.VertexCount()) << "the same figure in every frame";
            float moved = 0.0f;
            // The largest movement of any single vertex. Between 0.005 and 0.45 units the frame
            // neither repeats nor jumps; an average would hide one fast limb among still ones.
            for (size_t v = 0; v < a.VertexCount(); ++v)
                moved = std::max(moved, glm::distance(a.positions[v], b.positions[v]));
            EXPECT_GT(moved, 0.005f) << "frame " << f << " repeats its successor";
            EXPECT_LT(moved, 0.45f) << "frame " << f << " jumps to its successor";
        }
    }
}

TEST(StickmanAnimationLibrary, BowAnimationsCarryTheBowInTheLeftHand) {
    engine::Runtime rt;
    const auto& library = StickmanAnimationLibrary::Get(rt);
    const auto& run = library.GetAnimation(AnimationList::Running);
    const auto& runBow = library.GetAnimation(AnimationList::RunningBow);
    const auto& idleBow = library.GetAnimation(AnimationList::IdleBow);
    EXPECT_TRUE(runBow.holdsBow);
    EXPECT_TRUE(idleBow.holdsBow);
    EXPECT_FALSE(run.holdsBow);
    EXPECT_EQ(runBow.meshes.size(), run.meshes.size());
    // Frame 0 is the same run with and without the bow, so the extra triangles are the bow's.
    EXPECT_GT(runBow.meshes[0]->TriangleCount(), run.meshes[0]->TriangleCount() + 40);
    // The figure's parts come first, the bow's after them: the bow hangs on the left (-x) side
    // while running and stands well in front of the chest while aiming.
    size_t body = run.meshes[0]->VertexCount();
    // Averages the vertices after the figure's own. The mesh must have more vertices than the
    // unarmed one, since the sum is divided by the difference.
    auto bowCentre = [&](const engine::Mesh& mesh) {
        glm::vec3 sum(0.0f);
        for (size_t v = body; v < mesh.VertexCount(); ++v)
            sum += mesh.positions[v];
        return sum / static_cast<float>(mesh.VertexCount() - body);
    };
    for (const auto& mesh : runBow.meshes)
        EXPECT_LT(bowCentre(*mesh).x, -0.06f);
    for (const auto& mesh : idleBow.meshes) {
        glm::vec3 centre = bowCentre(*mesh);
        EXPECT_GT(centre.z, 0.25f);
        EXPECT_GT(centre.y, 0.55f) << "raised to shoulder height";
    }
}

// Speed is the frame rate times the animator's step. With a step of 0.03 s, speed 1 means about
// 33.3 frames a second, and dividing by the step must give back each clip's rate.
TEST(StickmanAnimationLibrary, SpeedsMatchTheAnimatorsFrameStep) {
    engine::Runtime rt;
    const auto& library = StickmanAnimationLibrary::Get(rt);
    EXPECT_NEAR(library.GetAnimation(AnimationList::Running).Speed(), 1.0f, 1e-5f)
        << "the run plays one frame per 0.03 s step";
    for (const auto& animation : library.All())
        EXPECT_NEAR(animation.Speed() / game::FRAME_STEP_SECONDS, animation.framesPerSecond, 1e-3f);

    // The frames drive the engine's flip-book as they are.
    const auto& punch = library.GetAnimation(AnimationList::AttackPunch);
    auto* body = rt.GetWorld().CreateGameObject("body");
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    // The flip-book is added to the object that already has the renderer, and the mesh it picks is
    // read back from that renderer.
    auto* flipBook = body->AddComponent<engine::FlipBook>(punch.meshes, punch.framesPerSecond);
    rt.RunFrames(1);
    EXPECT_EQ(renderer->GetMesh(), punch.meshes[0]);
    rt.RunFrames(6); // a tenth of a second: three frames at 30 a second
    EXPECT_EQ(flipBook->FrameIndex(), 3);
    EXPECT_EQ(renderer->GetMesh(), punch.meshes[3]);
}

TEST(StickmanMeshes, KeyPosesArePassedThroughAndMirroringTwiceRestores) {
    // Sampling a clip at a key's own time has to return that key's pose, or the authored poses
    // would never be shown exactly. The tolerance is for interpolation in floats. Mirroring only
    // swaps or negates values, so doing it twice must match exactly.
    for (const auto& clip : game::CreateStickmanClips()) {
        SCOPED_TRACE(clip.name);
        for (const auto& key : clip.keys) {
            game::StickmanPose sampled = game::SampleStickmanKeys(clip.keys, key.time);
            EXPECT_NEAR(sampled.lean, key.pose.lean, 1e-3f);
            EXPECT_NEAR(sampled.rightLeg.swing, key.pose.rightLeg.swing, 1e-3f);
            EXPECT_NEAR(sampled.leftArm.lowerSwing, key.pose.leftArm.lowerSwing, 1e-3f);
            game::StickmanPose twice = game::MirrorPose(game::MirrorPose(key.pose));
            EXPECT_EQ(twice.leftArm.swing, key.pose.leftArm.swing);
            EXPECT_EQ(twice.twist, key.pose.twist);
        }
    }
    // A mirrored run contact puts the other foot forward.
    auto clips = game::CreateStickmanClips();
    // Clips are looked up by the enum's value, so their order has to follow AnimationList.
    const auto& runKeys = clips[static_cast<size_t>(AnimationList::Running)].keys;
    auto contact = game::BuildStickmanMesh(runKeys[0].pose, false);
    auto mirrored = game::BuildStickmanMesh(game::MirrorPose(runKeys[0].pose), false);
    // Mirroring leaves the forward reach alone and swaps the sides, so the left limit of one mesh
    // is the right limit of the other with its sign changed.
    EXPECT_NEAR(contact->GetBounds().max.z, mirrored->GetBounds().max.z, 1e-3f);
    EXPECT_NEAR(contact->GetBounds().min.x, -mirrored->GetBounds().max.x, 1e-3f);
}

// Draws every frame from the side and as the play camera sees it, checks that each pose
// shows a figure and moves between frames, and writes the sheet to STICKMAN_FRAME_SHEET (a
// PNG path) when that is set, for looking at the art.
TEST(StickmanMeshes, FrameSheetShowsAMovingFigureInEveryFrame) {
    engine::Runtime rt;
    const auto& library = StickmanAnimationLibrary::Get(rt);
    constexpr int CELL_W = 100, CELL_H = 110;
    constexpr float SCALE = 90.0f;
    // Twelve columns fit the longest clip allowed by the frame-count test, and each animation
    // takes two rows, one for each view.
    engine::Image sheet(12 * CELL_W, 2 * game::ANIMATION_COUNT * CELL_H,
                        engine::Color{0.93f, 0.93f, 0.9f, 1.0f});
    const glm::mat3 views[2] = {SideView(), CrowdCameraView()};
    for (int view = 0; view < 2; ++view) {
        // Each view gets its own raster and so its own depth buffer. Both draw on the same sheet
        // but use different rows.
        SilhouetteRaster raster(sheet, views[view], SCALE);
        for (const auto& animation : library.All()) {
            SCOPED_TRACE(StickmanAnimationLibrary::NameOf(animation.name));
            // Side and camera views of an animation sit on neighbouring rows. Value 3 in the
            // camera view is row 7, which puts the feet at pixel row 8 * 110 - 4 = 876.
            int row = static_cast<int>(animation.name) * 2 + view;
            // Starts empty for each animation, so a clip's first frame isn't compared with the
            // last frame of another clip.
            std::vector<bool> previous;
            for (size_t f = 0; f < animation.meshes.size(); ++f) {
                int originX = static_cast<int>(f) * CELL_W + CELL_W / 2;
                int originY = (row + 1) * CELL_H - 4;
                int pixels = raster.Draw(*animation.meshes[f], originX, originY, CELL_W, CELL_H);
                // A cell has 11000 pixels. The limits reject a figure that has collapsed or is
                // drawn far too large.
                EXPECT_GT(pixels, 500) << "frame " << f;
                EXPECT_LT(pixels, 4000) << "frame " << f;
                if (!previous.empty()) {
                    EXPECT_GT(Differing(previous, raster.LastCoverage()), 20) << "frame " << f;
                }
                // Copied, because the next Draw overwrites the raster's mask.
                previous = raster.LastCoverage();
            }
        }
    }
    // Without the variable nothing is written and the checks above still count. With it, a failed
    // write fails the test.
    if (const char* path = std::getenv("STICKMAN_FRAME_SHEET")) {
        EXPECT_TRUE(engine::PngFile::Write(path, sheet));
    }
}
