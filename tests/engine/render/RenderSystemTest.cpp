/*
 * Checks what the render system gathers for its backend: which renderers are drawn, how they group
 * into instanced batches, and how colours, cameras, light, fog and overlays end up in the frame.
 * The tests build a scene, run a frame, then read that frame's description and statistics; a later
 * change to the scene shows after another frame. Instances are looked up by world position, and a
 * small overlay source records how it was called while adding quads out of order.
 */
#include <climits>

#include <gtest/gtest.h>

#include "RenderTestFixture.h"
#include "engine/log/Log.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using rendertest::RenderFixture;

namespace {

/// Finds the instance drawn for a renderer at `position` (instances carry world matrices).
const InstanceData* InstanceAt(const RenderFrame& f, glm::vec3 position) {
    // The fourth column of a model matrix is its translation. The first match wins, so a test must
    // not put two renderers in one spot. The result points into the frame's own list, so look it
    // up again after running another frame.
    for (const InstanceData& i : f.instances)
        if (glm::length(glm::vec3(i.model[3]) - position) < 1e-4f)
            return &i;
    // Callers that cannot be sure of a match must test for null before using the result.
    return nullptr;
}

// An overlay source that counts its calls and remembers the size it was given. Its quads are added
// in the order screen 5, world 0, screen 1, so a frame that lists them properly must have
// separated and sorted them.
class CountingOverlay : public IOverlaySource {
public:
    void BuildOverlay(DrawList& out, int width, int height) override {
        ++calls;
        lastWidth = width;
        lastHeight = height;
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const glm::vec3 q[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        out.AddQuad(DrawCommand::Space::Screen, 5, nullptr, false, q, uv, Color::Red());
        out.AddQuad(DrawCommand::Space::World, 0, nullptr, false, q, uv, Color::Green());
        out.AddQuad(DrawCommand::Space::Screen, 1, nullptr, false, q, uv, Color::Blue());
    }
    int calls = 0, lastWidth = 0, lastHeight = 0;
};

} // namespace

class DrawCallsByCrowdSize : public RenderFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DrawCallsByCrowdSize, OneInstancedDrawPerMeshAndMaterial) {
    const int n = GetParam();
    auto other = shapes::Sphere();
    for (int i = 0; i < n; ++i) {
        // Lays the crowd out in rows of 50, 0.2 apart: i = 123 lands in column 23 of row 2, at x =
        // 4.6 and z = 0.4. Even 5000 stay within 10 by 20 units, so nothing is culled and the
        // instance count can be exact.
        Spawn({(i % 50) * 0.2f, 0, (i / 50) * 0.2f});
        Spawn({(i % 50) * 0.2f, 1, (i / 50) * 0.2f}, other); // a second mesh: one more batch
    }
    rt.RunFrames(1);
    EXPECT_EQ(Stats().batches, 2);
    EXPECT_EQ(Stats().drawCalls, 2);
    EXPECT_EQ(Stats().instances, 2 * n);
    ASSERT_EQ(Frame().batches.size(), 2u);
    // The sum is compared because the order of two opaque batches with different meshes is not
    // part of what is tested here.
    EXPECT_EQ(Frame().batches[0].instanceCount + Frame().batches[1].instanceCount,
              static_cast<uint32_t>(2 * n));
    EXPECT_EQ(Stats().triangles, n * static_cast<int>(mesh->TriangleCount() + other->TriangleCount()));
}

INSTANTIATE_TEST_SUITE_P(Crowds, DrawCallsByCrowdSize, ::testing::Values(1, 10, 500, 5000));

// The transparent object is spawned first and the two plain ones are not neighbours. The expected
// order therefore shows that batches are grouped by material and that blended ones move to the
// end.
TEST_F(RenderFixture, EachMaterialIsItsOwnBatchAndOpaqueDrawsFirst) {
    auto glass = std::make_shared<Material>("Glass");
    glass->blend = BlendMode::Alpha;
    auto paint = std::make_shared<Material>("Paint");
    Spawn({0, 0, 0}, nullptr, glass);
    Spawn({1, 0, 0});
    Spawn({2, 0, 0}, nullptr, paint);
    Spawn({3, 0, 0});
    rt.RunFrames(1);
    ASSERT_EQ(Frame().batches.size(), 3u);
    EXPECT_EQ(Frame().batches[0].material.get(), material.get());
    // The renderers at x = 1 and x = 3 share a batch although another material was spawned between
    // them.
    EXPECT_EQ(Frame().batches[0].instanceCount, 2u);
    EXPECT_EQ(Frame().batches[1].material.get(), paint.get());
    EXPECT_EQ(Frame().batches[2].material.get(), glass.get());
}

// Pairs a property name with the index its colour has in the material's and the instance's colour
// arrays.
struct OverrideCase {
    const char* property;
    int slot;
};

class ColorOverrides : public RenderFixture, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(ColorOverrides, BelongToOneRendererOnly) {
    const OverrideCase c = GetParam();
    // Copied before anything is changed, so it can later show that the shared material kept its
    // colour.
    const Color shared = material->colors[c.slot];
    auto* a = Spawn({-1, 0, 0});
    auto* b = Spawn({1, 0, 0});
    const Color red(1, 0, 0, 1);
    ASSERT_TRUE(a->SetColor(c.property, red));
    rt.RunFrames(1);

    EXPECT_EQ(a->GetColor(c.property), red);
    EXPECT_EQ(b->GetColor(c.property), shared);
    EXPECT_EQ(material->colors[c.slot], shared) << "the shared material must not change";
    const InstanceData* ia = InstanceAt(Frame(), {-1, 0, 0});
    const InstanceData* ib = InstanceAt(Frame(), {1, 0, 0});
    ASSERT_NE(ia, nullptr);
    ASSERT_NE(ib, nullptr);
    EXPECT_EQ(ia->colors[c.slot], red);
    EXPECT_EQ(ib->colors[c.slot], shared);
    // Overriding one slot must leave the others on the material's colours, so an override is kept
    // per slot and not as a copy of the whole set.
    for (int other = 0; other < COLOR_PROPERTY_COUNT; ++other)
        if (other != c.slot) {
            EXPECT_EQ(ia->colors[other], material->colors[other]);
        }
    EXPECT_EQ(Stats().batches, 1) << "overrides travel per instance and do not split the batch";

    // Later changes to the shared material still reach renderers without an override.
    material->colors[c.slot] = Color(0, 0, 1, 1);
    rt.RunFrames(1);
    // Looked up afresh because a new frame has been gathered. The renderer without an override
    // follows the material to blue, while the other stays red.
    EXPECT_EQ(InstanceAt(Frame(), {1, 0, 0})->colors[c.slot], Color(0, 0, 1, 1));
    EXPECT_EQ(InstanceAt(Frame(), {-1, 0, 0})->colors[c.slot], red);
    // Once the override is gone the renderer falls back to the material's present colour, which is
    // now blue and not the one it started with.
    a->ClearColorOverrides();
    rt.RunFrames(1);
    EXPECT_EQ(InstanceAt(Frame(), {-1, 0, 0})->colors[c.slot], Color(0, 0, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Properties, ColorOverrides,
                         ::testing::Values(OverrideCase{"_Color", 0}, OverrideCase{"_HColor", 1},
                                           OverrideCase{"_SColor", 2}));

TEST_F(RenderFixture, UnknownColourPropertyIsRefusedWithAWarning) {
    // Must exist before SetColor is called, or the warning would not be captured.
    LogCapture log;
    auto* a = Spawn({0, 0, 0});
    EXPECT_FALSE(a->SetColor("_Colour", Color::Red()));
    // A refused name must leave no trace, not even on the main colour it nearly spells.
    EXPECT_FALSE(a->HasColorOverride(ColorProperty::Main));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("_Colour"));
}

TEST_F(RenderFixture, FogBackgroundLightAndTintReachTheFrame) {
    camera->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
    // A reference to the live settings, so the edits further down reach the second frame without
    // being set again.
    RenderSettings& s = renders->Settings();
    s.fogEnabled = true;
    s.fogColor = Color(0.9f, 0.5f, 0.1f, 1);
    s.fogStart = 12.0f;
    s.fogEnd = 34.0f;
    s.lightDirection = {1, -1, 0};
    rt.RunFrames(1);
    EXPECT_EQ(null->FramesDrawn(), 1);
    EXPECT_TRUE(Frame().hasCamera);
    EXPECT_EQ(Frame().clearColor, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_TRUE(Frame().settings.fogEnabled);
    EXPECT_EQ(Frame().settings.fogColor, Color(0.9f, 0.5f, 0.1f, 1));
    EXPECT_FLOAT_EQ(Frame().settings.fogStart, 12.0f);
    EXPECT_FLOAT_EQ(Frame().settings.fogEnd, 34.0f);
    EXPECT_EQ(Frame().settings.lightDirection, glm::vec3(1, -1, 0));
    EXPECT_TRUE(Frame().overlay.commands.empty()) << "no tint while its alpha is zero";

    s.fogEnabled = false;
    // An alpha above zero is enough to make the tint appear; it is then the one screen command in
    // the frame.
    s.screenTint = Color(0.4f, 0, 0, 0.5f);
    rt.RunFrames(1);
    EXPECT_FALSE(Frame().settings.fogEnabled);
    ASSERT_EQ(Frame().screenCommands.size(), 1u);
    // The screen list holds indices into the overlay's commands, not the commands themselves,
    // hence the double lookup.
    const DrawCommand& tint = Frame().overlay.commands[Frame().screenCommands[0]];
    EXPECT_EQ(tint.sortOrder, RenderFrame::TINT_UNDER_UI);
    EXPECT_EQ(Frame().overlay.vertices[tint.firstIndex].color, Color(0.4f, 0, 0, 0.5f));
}

TEST_F(RenderFixture, MainCameraIsTheEnabledOneWithTheHighestDepth) {
    auto* second = rt.GetWorld().CreateGameObject("Second")->AddComponent<Camera>();
    second->depth = 5;
    second->backgroundColor = Color::Green();
    auto* third = rt.GetWorld().CreateGameObject("Third")->AddComponent<Camera>();
    third->depth = 9;
    third->backgroundColor = Color::Blue();
    // This camera has the highest depth, 9, but is disabled, so the choice must fall on the one
    // with depth 5.
    third->SetEnabled(false);
    rt.RunFrames(1);
    EXPECT_EQ(renders->MainCamera(), second);
    EXPECT_EQ(Frame().clearColor, Color::Green());

    // Deactivating the owning object takes a camera out of the choice just as disabling the
    // component does, and the fixture's own camera takes over.
    second->Owner().SetActive(false);
    rt.RunFrames(1);
    EXPECT_EQ(renders->MainCamera(), camera);

    camera->SetEnabled(false);
    rt.RunFrames(1);
    EXPECT_EQ(renders->MainCamera(), nullptr);
    EXPECT_FALSE(Frame().hasCamera);
    // With no camera left a frame is still produced, cleared to the colour kept in the settings
    // for this case.
    EXPECT_EQ(Frame().clearColor, renders->Settings().backgroundWithoutCamera);
}

TEST_F(RenderFixture, OnlyWhatTheCameraSeesIsDrawn) {
    Spawn({0, 0, 10});                // ahead: drawn
    Spawn({0, 0, -60});               // behind the camera: culled
    Spawn({400, 0, 10});              // far to the side: culled
    auto* hidden = Spawn({1, 0, 10}); // on a layer the camera skips
    hidden->Owner().SetLayer(7);
    // Clears bit 7 and leaves the other layers visible.
    camera->cullingMask = ~(1u << 7);
    Spawn({0, 0, 5})->Owner().SetActive(false); // inactive: not registered
    auto* off = Spawn({0, 0, 6});
    off->SetEnabled(false);
    rt.RunFrames(1);
    EXPECT_EQ(Stats().instances, 1);
    // Counts the two outside the view. The one on the masked layer and the two that are switched
    // off are neither drawn nor counted as culled.
    EXPECT_EQ(Stats().culled, 2);
    // Switching the component back on must bring it into the next frame without spawning it again.
    off->SetEnabled(true);
    rt.RunFrames(1);
    EXPECT_EQ(Stats().instances, 2);
}

TEST_F(RenderFixture, DestroyedRenderersLeaveTheFrame) {
    auto* a = Spawn({0, 0, 0});
    Spawn({1, 0, 0});
    rt.RunFrames(1);
    EXPECT_EQ(Stats().instances, 2);
    rt.GetWorld().Destroy(&a->Owner());
    // Two frames are run so the result does not hang on whether destruction takes effect before or
    // after the first is drawn.
    rt.RunFrames(2);
    EXPECT_EQ(Stats().instances, 1);
    // The renderer must leave the system's own list too, not merely go undrawn.
    EXPECT_EQ(renders->MeshRendererCount(), 1u);
}

// Does not use the fixture, because that adds the render system before any object exists and this
// test needs the opposite order.
TEST(RenderSystemLate, PicksUpObjectsThatExistedBeforeIt) {
    Runtime rt;
    auto* camGo = rt.GetWorld().CreateGameObject("Camera");
    camGo->AddComponent<Camera>();
    camGo->GetTransform().SetPosition({0, 0, -5});
    auto mesh = shapes::Box();
    auto mat = std::make_shared<Material>();
    for (int i = 0; i < 3; ++i)
        rt.GetWorld().CreateGameObject("Box")->AddComponent<MeshRenderer>(mesh, mat);
    // Lets the objects live through a frame before the render system is added, so it has to find
    // them itself and cannot rely on seeing them being created.
    rt.RunFrames(1);
    auto* rs = rt.AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>()));
    rt.RunFrames(1);
    EXPECT_TRUE(rs->LastFrame().hasCamera);
    EXPECT_EQ(rs->LastStats().instances, 3);
}

TEST_F(RenderFixture, OverlaySourcesAreDrawnWorldFirstThenScreenBySortOrder) {
    CountingOverlay overlay;
    renders->AddOverlaySource(&overlay);
    renders->AddOverlaySource(&overlay); // twice is once
    renders->Settings().screenTint = Color(0, 0, 0, 0.3f);
    // Moves the tint behind the highest sort order, so it is drawn last and covers the overlay's
    // quads.
    renders->Settings().tintOverUi = true;
    rt.GetScreen().SetSize(300, 600);
    rt.RunFrames(1);
    // One call after one frame shows that registering the same source twice has no further effect.
    EXPECT_EQ(overlay.calls, 1);
    EXPECT_EQ(overlay.lastWidth, 300);
    EXPECT_EQ(overlay.lastHeight, 600);
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.worldCommands.size(), 1u);
    EXPECT_EQ(f.overlay.commands[f.worldCommands[0]].space, DrawCommand::Space::World);
    ASSERT_EQ(f.screenCommands.size(), 3u);
    EXPECT_EQ(f.overlay.commands[f.screenCommands[0]].sortOrder, 1);
    EXPECT_EQ(f.overlay.commands[f.screenCommands[1]].sortOrder, 5);
    EXPECT_EQ(f.overlay.commands[f.screenCommands[2]].sortOrder, RenderFrame::TINT_OVER_UI);
    // One world quad, two screen quads and the tint; the scene holds no meshes.
    EXPECT_EQ(Stats().drawCalls, 4);

    // The overlay is a local while the render system belongs to the fixture and lives longer, so
    // the pointer must be taken back before the test returns.
    renders->RemoveOverlaySource(&overlay);
    rt.RunFrames(1);
    EXPECT_EQ(overlay.calls, 1);
}

TEST_F(RenderFixture, SpritesSharingAPictureDrawTogetherAndBillboardsFaceTheCamera) {
    auto picture = std::make_shared<Image>(4, 4, Color::White());
    auto other = std::make_shared<Image>(4, 4, Color::Red());
    for (int i = 0; i < 20; ++i) {
        auto* go = rt.GetWorld().CreateGameObject("Coin");
        go->GetTransform().SetPosition({i * 0.5f - 5.0f, 1, 10});
        // Fifteen sprites share one picture and five use the other, which should give two batches.
        auto* s = go->AddComponent<SpriteRenderer>(i < 15 ? picture : other);
        s->billboard = true;
        s->size = {2, 1};
    }
    // The tilt makes the facing check mean something: a sprite left upright would give a dot
    // product of cos 20 degrees, about 0.94, and miss the 0.999 limit.
    cameraObject->GetTransform().SetEulerAngles({20, 0, 0});
    rt.RunFrames(1);
    EXPECT_EQ(Stats().sprites, 20);
    EXPECT_EQ(Stats().batches, 2);
    ASSERT_EQ(Frame().batches.size(), 2u);
    EXPECT_EQ(Frame().batches[0].instanceCount, 15u);
    EXPECT_EQ(Frame().batches[0].material->texture, picture);
    // The quad's normal (-z) turned by the instance matrix points back at the camera.
    const InstanceData& inst = Frame().instances[Frame().batches[0].firstInstance];
    // The zero in w keeps the translation out, so just the direction is turned.
    glm::vec3 normal = glm::normalize(glm::vec3(inst.model * glm::vec4(0, 0, -1, 0)));
    glm::vec3 toCamera = -cameraObject->GetTransform().Forward();
    EXPECT_GT(glm::dot(normal, toCamera), 0.999f);
    // The lengths of the first two matrix columns are the scales along the quad's x and y, here
    // the sprite's width 2 and height 1.
    EXPECT_NEAR(glm::length(glm::vec3(inst.model[0])), 2.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(inst.model[1])), 1.0f, 1e-4f);
}

TEST_F(RenderFixture, DistantInstancesDrawTheLowDetailStandIn) {
    auto far = shapes::Box({0.5f, 0.5f, 0.5f});
    mesh->lowDetail = far;
    // The objects sit at the camera's height and straight ahead, so their distance is the
    // difference in z: 40 and 41 stay below 45, and 50 goes beyond it.
    mesh->lowDetailDistance = 45.0f; // the camera is 40 units before z = 0
    Spawn({0, 5, 0});                // 40 away: full detail
    Spawn({0, 5, 1});                // 41 away
    Spawn({0, 5, 10});               // 50 away: stand-in
    rt.RunFrames(1);
    ASSERT_EQ(Frame().batches.size(), 2u);
    EXPECT_EQ(Frame().batches[0].mesh, mesh);
    EXPECT_EQ(Frame().batches[0].instanceCount, 2u);
    EXPECT_EQ(Frame().batches[1].mesh, far);
    EXPECT_EQ(Frame().batches[1].instanceCount, 1u);
    mesh->lowDetailDistance = 0.0f; // off
    rt.RunFrames(1);
    EXPECT_EQ(Frame().batches.size(), 1u);
}

TEST_F(RenderFixture, ASunObjectAimsTheLight) {
    // A direction unlike the sun's, so the two sources can be told apart in the frame.
    renders->Settings().lightDirection = {0, -1, 0};
    auto* sun = rt.GetWorld().CreateGameObject("Sun")->AddComponent<DirectionalLight>();
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    rt.RunFrames(1);
    glm::vec3 forward = sun->GetTransform().Forward();
    EXPECT_NEAR(glm::distance(Frame().settings.lightDirection, forward), 0.0f, 1e-5f);
    sun->SetEnabled(false);
    rt.RunFrames(1);
    // The settings' own direction returns once the sun is off, so the sun must override it in the
    // frame without writing over the setting.
    EXPECT_EQ(Frame().settings.lightDirection, glm::vec3(0, -1, 0));
}

// A headless game run's backend asks for no descriptions: nothing is gathered, yet every frame
// still reaches the backend; a describing one sees the same scene in full.
TEST(NullRenderBackendFrames, SkippedFramesArriveEmptyAndDescribedOnesCarryTheScene) {
    struct Case {
        NullRenderBackend::Frames frames;
        size_t batches;
        int instances;
        int overlayCalls;
    };
    // Two frames are run, so a describing backend has the overlay called twice and ends with one
    // batch of three instances. A skipping one leaves the counts at zero.
    for (const Case& c : {Case{NullRenderBackend::Frames::Described, 1, 3, 2},
                          Case{NullRenderBackend::Frames::Skipped, 0, 0, 0}}) {
        Runtime rt;
        auto backend = std::make_unique<NullRenderBackend>(c.frames);
        // Taken before the backend is moved into the render system; afterwards the unique_ptr is
        // empty.
        NullRenderBackend* null = backend.get();
        RenderSystem* renders = rt.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
        CountingOverlay overlay;
        renders->AddOverlaySource(&overlay);
        GameObject* cameraObject = rt.GetWorld().CreateGameObject("Camera");
        cameraObject->AddComponent<Camera>();
        cameraObject->GetTransform().SetPosition({0, 5, -40});
        auto mesh = shapes::Box();
        auto material = std::make_shared<Material>("Crowd");
        for (int i = 0; i < 3; ++i)
            rt.GetWorld().CreateGameObject("Thing")->AddComponent<MeshRenderer>(mesh, material)
                ->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        rt.RunFrames(2);
        EXPECT_EQ(null->FramesDrawn(), 2);
        // The frame number goes on counting even when nothing is gathered.
        EXPECT_EQ(renders->LastFrame().frameNumber, 2u);
        EXPECT_EQ(renders->LastFrame().batches.size(), c.batches);
        EXPECT_EQ(renders->LastStats().instances, c.instances);
        // A skipped frame reports no camera although the scene has one, because the camera is not
        // gathered either.
        EXPECT_EQ(renders->LastFrame().hasCamera, c.batches > 0);
        EXPECT_EQ(overlay.calls, c.overlayCalls);
        EXPECT_EQ(renders->LastFrame().overlay.commands.empty(), c.overlayCalls == 0);
        // The overlay was declared after the runtime and is destroyed before it, so it has to be
        // unregistered first.
        renders->RemoveOverlaySource(&overlay);
    }
}
