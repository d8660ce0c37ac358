// The OpenGL renderer checked by its pixels: a small hidden window under Xvfb (Mesa's software
// renderer), scenes of a few flat shapes, and the frame read back after each draw.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"

using namespace engine;

namespace {

// Each test builds a tiny scene, draws frames with no real display needed and judges the result by
// sampling single pixels of the captured picture. The fixture opens the window first, because the
// backend needs its GL context, then builds a runtime that owns the render system and one camera
// five units in front of the origin. A test spawns shapes or components, calls Draw to run a frame
// and read it back, and passes At's pixel to Near. Scene objects are held by raw pointers into the
// runtime, so they are valid only until TearDown resets it.
constexpr int SIZE = 96;

::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 0.03f) {
    // Alpha is not compared. The default tolerance of 0.03 allows about 7 steps of an 8-bit
    // channel, enough for rounding in blending and readback.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    // Returning a result instead of asserting here makes the failure show the calling test's own
    // line together with both colours.
    return ::testing::AssertionFailure()
           << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near (" << expected.r
           << ", " << expected.g << ", " << expected.b << ")";
}

class GlRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        WindowOptions options;
        options.width = SIZE;
        options.height = SIZE;
        options.hidden = true;
        options.vsync = false;
        std::string error;
        // A failed ASSERT leaves SetUp at once and googletest skips the test body, but TearDown
        // still runs, so it has to cope with an empty rt.
        ASSERT_TRUE(window.Open(options, error)) << error;
        auto backend = std::make_unique<GlRenderBackend>();
        ASSERT_TRUE(backend->Initialize(window.ShaderDialect(), error)) << error;
        rt = std::make_unique<Runtime>();
        renders = rt->AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
        int w = 0, h = 0;
        // The screen takes the drawable's size in pixels, which can differ from the requested
        // window size on a scaled display.
        window.DrawableSize(w, h);
        rt->GetScreen().SetSize(w, h);
        GameObject* cam = rt->GetWorld().CreateGameObject("Camera");
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1);
        // Shapes at z = 0 are 5 units away. With a 60 degree vertical view the frame is 2 * 5 *
        // tan(30) = 5.77 units high there, so 96 pixels give about 16.6 pixels a unit.
        cam->GetTransform().SetPosition({0, 0, -5});
        unlit = std::make_shared<Material>("Unlit", ShaderKind::Unlit);
        unlit->colors[0] = Color(1, 0, 0, 1);
    }
    void TearDown() override {
        rt.reset(); // GPU objects go while the context lives
        window.Close();
    }

    MeshRenderer* Spawn(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, glm::vec3 at) {
        GameObject* go = rt->GetWorld().CreateGameObject("Shape");
        go->GetTransform().SetPosition(at);
        // The caller may keep its own shared pointer to the mesh or material and edit it after
        // spawning, which the upload and broken mesh tests depend on.
        return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    }
    /// Draws one frame and reads it back.
    Image Draw() {
        rt->Frame(1.0f / 60.0f);
        Image out;
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
        EXPECT_TRUE(renders->CaptureFrame(out));
        return out;
    }
    Color At(const Image& img, float fx, float fy) const {
        // fx, fy from the bottom-left like the screen; pictures store rows from the top.
        int x = static_cast<int>(fx * (img.Width() - 1));
        // Both axes scale by size - 1, so fractions 0 to 1 inclusive stay inside the picture. In a
        // 96 pixel frame (0.1, 0.9) becomes x = 9 and y = 95 - 85 = 10, near the top left.
        int y = img.Height() - 1 - static_cast<int>(fy * (img.Height() - 1));
        return img.GetPixel(x, y);
    }

    // Declared before rt, so that even plain member destruction would release the runtime's GPU
    // objects before the window.
    Window window;
    std::unique_ptr<Runtime> rt;
    RenderSystem* renders = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Material> unlit;
};

} // namespace

TEST_F(GlRenderer, ClearsToTheMainCameraBackground) {
    Image img = Draw();
    EXPECT_TRUE(Near(At(img, 0.5f, 0.5f), camera->backgroundColor));
    camera->backgroundColor = Color(0.9f, 0.1f, 0.3f, 1);
    // A new colour at a different pixel shows that the background is read afresh for each frame
    // and fills more than the centre.
    EXPECT_TRUE(Near(At(Draw(), 0.1f, 0.9f), camera->backgroundColor));
}

TEST_F(GlRenderer, OverridesColourOnlyTheirOwnRendererInOneDraw) {
    auto quad = shapes::Quad(1.5f, 1.5f);
    auto* left = Spawn(quad, unlit, {-1, 0, 0});
    Spawn(quad, unlit, {1, 0, 0});
    // The override belongs to this renderer alone; the shared material stays red, which the right
    // quad proves.
    left->SetColor("_Color", Color(0, 1, 0, 1));
    Image img = Draw();
    EXPECT_TRUE(Near(At(img, 0.3f, 0.5f), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(At(img, 0.7f, 0.5f), Color(1, 0, 0, 1)));
    // Both quads share mesh and material, so they must go out in one draw call, with the differing
    // colour carried per shape.
    EXPECT_EQ(renders->LastStats().drawCalls, 1);
}

TEST_F(GlRenderer, FogBlendsDistantPixelsTowardsTheFogColour) {
    auto white = std::make_shared<Material>("White", ShaderKind::Unlit);
    white->colors[0] = Color::White();
    // At 25 units the view is about 29 units high, so the 40 unit quad fills the frame and no
    // background reaches the sample.
    Spawn(shapes::Quad(40, 40), white, {0, 0, 20});
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color::White()));
    // This is a reference to the live settings, so each change below takes effect at the next
    // Draw.
    RenderSettings& s = renders->Settings();
    s.fogEnabled = true;
    s.fogColor = Color(0, 0, 1, 1);
    s.fogStart = 1;
    s.fogEnd = 10; // the quad is 25 units away: all fog
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(0, 0, 1, 1)));
    // (25 - 1) / (49 - 1) = 0.5, so white and blue mix evenly to (0.5, 0.5, 1).
    s.fogEnd = 49; // halfway between start 1 and end 49
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(0.5f, 0.5f, 1, 1), 0.04f));
    white->receivesFog = false;
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color::White()));
}

TEST_F(GlRenderer, ToonShadeTintsTheLitSideAndShadowsTheOther) {
    auto toon = std::make_shared<Material>("Toon", ShaderKind::Toon);
    // With a white base the expected pixels are simply the highlight and shadow colours.
    toon->colors[0] = Color(1, 1, 1, 1);
    toon->colors[1] = Color(1, 0.8f, 0.6f, 1);    // highlight
    toon->colors[2] = Color(0.2f, 0.3f, 0.5f, 1); // shadow
    toon->receivesFog = false;
    Spawn(shapes::Sphere(2.0f, 32, 24), toon, {0, 0, 0});
    renders->Settings().lightDirection = {1, 0, 0}; // rays travel to +x: the left side is lit
    Image img = Draw();
    EXPECT_TRUE(Near(At(img, 0.3f, 0.5f), Color(1, 0.8f, 0.6f, 1)));
    EXPECT_TRUE(Near(At(img, 0.7f, 0.5f), Color(0.2f, 0.3f, 0.5f, 1)));
}

TEST_F(GlRenderer, EditedMeshesAndPicturesAreUploadedAgain) {
    auto quad = shapes::Quad(3, 3);
    // All four texels are alike, so the sampled colour does not depend on filtering or texture
    // coordinates.
    auto picture = std::make_shared<Image>(2, 2, Color(1, 0, 0, 1));
    auto textured = std::make_shared<Material>("Textured", ShaderKind::Unlit);
    textured->texture = picture;
    Spawn(quad, textured, {0, 0, 0});
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(1, 0, 0, 1)));

    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            picture->SetPixel(x, y, Color(0, 0, 1, 1));
    // SetPixel edits the same Image object in place; this call announces the change so that the
    // GPU copy is renewed.
    picture->MarkChanged();
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(0, 0, 1, 1)));

    for (glm::vec3& p : quad->positions)
        p.x += 100.0f; // out of view
    quad->MarkChanged();
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), camera->backgroundColor));
}

TEST_F(GlRenderer, SpritesBlendOverTheSceneAndTheTintCoversIt) {
    Spawn(shapes::Quad(10, 10), unlit, {0, 0, 1}); // red wall behind
    auto* go = rt->GetWorld().CreateGameObject("Sprite");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    // Half-transparent blue over the red wall gives 0.5 * blue + 0.5 * red = (0.5, 0, 0.5).
    sprite->color = Color(0, 0, 1, 0.5f);
    sprite->size = {2, 2};
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(0.5f, 0, 0.5f, 1)));
    renders->Settings().screenTint = Color(0, 0, 0, 1);
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(0, 0, 0, 1)));
    // The sprite reaches only one unit from the centre, so this corner shows the tint covering the
    // wall as well.
    EXPECT_TRUE(Near(At(Draw(), 0.05f, 0.95f), Color(0, 0, 0, 1)));
}

TEST_F(GlRenderer, ScreenOverlaysDrawInSortOrderWithAlphaOnlyGlyphs) {
    // Quads are added in the order 2, 1, 3, so a correct picture must come from the sort order and
    // not from the order of adding. Green and yellow both span the full width; the glyph at order
    // 3 then hides green's right half.
    struct Overlay : IOverlaySource {
        Image glyph{1, 1, Color(0.3f, 0.3f, 0.3f, 1.0f)}; // full coverage; its colour is ignored
        void BuildOverlay(DrawList& out, int w, int h) override {
            // Corners run anticlockwise from the bottom left. V is 1 at the bottom and 0 at the
            // top because pictures store their top row first.
            const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            auto quad = [&](float x0, float x1, int order, const Image* tex, bool alphaOnly, Color c) {
                const glm::vec3 q[4] = {{x0, 0, 0}, {x1, 0, 0}, {x1, float(h), 0}, {x0, float(h), 0}};
                out.AddQuad(DrawCommand::Space::Screen, order, tex, alphaOnly, q, uv, c);
            };
            quad(0, float(w), 2, nullptr, false, Color(0, 1, 0, 1));          // on top: left half only
            quad(0, float(w), 1, nullptr, false, Color(1, 1, 0, 1));          // below
            quad(float(w) / 2, float(w), 3, &glyph, true, Color(1, 0, 1, 1)); // tinted glyph
        }
    } overlay;
    renders->AddOverlaySource(&overlay);
    Image img = Draw();
    EXPECT_TRUE(Near(At(img, 0.25f, 0.5f), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(At(img, 0.75f, 0.5f), Color(1, 0, 1, 1)));
    // The renderer was given the address of a local object, so it must be removed before the test
    // body ends; the runtime lives on until TearDown.
    renders->RemoveOverlaySource(&overlay);
}

TEST_F(GlRenderer, ABrokenMeshIsSkippedWithOneError) {
    LogCapture log;
    auto broken = shapes::Quad(3, 3);
    broken->indices.push_back(99); // a triangle reaching past the vertices
    broken->indices.push_back(0);
    broken->indices.push_back(1);
    Spawn(broken, unlit, {0, 0, 0});
    Image img;
    for (int i = 0; i < 3; ++i)
        img = Draw();
    // The background at the centre shows that the whole mesh is left out, including its two valid
    // triangles.
    EXPECT_TRUE(Near(At(img, 0.5f, 0.5f), camera->backgroundColor));
    // Three frames were drawn, so a count of one also proves that the error is not repeated every
    // frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // Drops the three added indices and leaves the quad's own two triangles; after MarkChanged the
    // mesh must be drawn again.
    broken->indices.resize(6);
    broken->MarkChanged();
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(1, 0, 0, 1)));
}

TEST_F(GlRenderer, ResizingTheWindowResizesTheScreenAndTheFrame) {
    auto* windows = rt->AddSystem(std::make_unique<WindowSystem>(&window));
    SDL_SetWindowSize(window.Handle(), 64, 128);
    // The resize arrives as window events over the next frames; the drawable follows at the
    // next buffer swap, as in the window loop.
    Image img;
    // Waits for at most 30 rounds of 10 ms, so a resize that never arrives fails the checks below
    // instead of hanging. Only the height ends the loop; the width is checked afterwards.
    for (int i = 0; i < 30 && rt->GetScreen().Height() != 128; ++i) {
        SDL_Delay(10);
        img = Draw();
        window.SwapBuffers();
    }
    // One more swap lets the drawable take its new size before the frame that is measured.
    window.SwapBuffers();
    img = Draw();
    EXPECT_EQ(rt->GetScreen().Width(), 64);
    EXPECT_EQ(rt->GetScreen().Height(), 128);
    EXPECT_EQ(img.Width(), 64);
    EXPECT_EQ(img.Height(), 128);
    EXPECT_TRUE(Near(At(img, 0.9f, 0.9f), camera->backgroundColor));
    EXPECT_TRUE(windows->Focused());
}

namespace {

/// How far a pixel is from `from` towards `to`, by its brightest channel's change (0..1).
float Towards(const Color& c, const Color& from, const Color& to) {
    const float channels[3][3] = {{c.r, from.r, to.r}, {c.g, from.g, to.g}, {c.b, from.b, to.b}};
    float best = 0.0f, span = 0.0f;
    for (const auto& ch : channels)
        if (std::abs(ch[2] - ch[1]) > span) {
            span = std::abs(ch[2] - ch[1]);
            // The signed division also handles channels that fall: from 1 to 0, a value of 0.25
            // gives 0.75. The branch needs a span above zero, so equal colours return 0 without
            // dividing by zero. On a tie, as from black to white, the first channel, red, decides.
            best = (ch[0] - ch[1]) / (ch[2] - ch[1]);
        }
    return best;
}

} // namespace

TEST_F(GlRenderer, MagnifiedLabelsKeepEdgesANarrowSoftBand) {
    ui::UiSystem::Install(*rt);
    camera->backgroundColor = Color(0, 0, 0, 1);
    GameObject* go = rt->GetWorld().CreateGameObject("Label");
    auto* label = go->AddComponent<ui::WorldText>();
    label->text = "I";
    label->size = 30.0f; // about 500 pixels per em: the stem is some 55 pixels wide
    label->color = Color::White();
    Image img = Draw();
    // The middle row crosses the single stem of the I, so it reads background, edge, solid, edge,
    // background.
    const int y = img.Height() / 2;
    std::vector<float> row(static_cast<size_t>(img.Width()));
    for (int x = 0; x < img.Width(); ++x)
        row[static_cast<size_t>(x)] = Towards(img.GetPixel(x, y), Color::Black(), Color::White());
    int inside = 0, soft = 0;
    for (float v : row) {
        inside += v > 0.95f ? 1 : 0;
        // Values up to 0.05 count as background and those above 0.95 as solid; only what lies
        // between belongs to an edge.
        soft += (v > 0.05f && v <= 0.95f) ? 1 : 0;
    }
    EXPECT_GT(inside, 40) << "the stem is drawn solid";
    EXPECT_LT(inside, img.Width() - 10) << "with background on both sides";
    // Two edges, each within a couple of pixels: a field magnified from 48 pixels per em with
    // linear filtering alone would blur each edge over about ten.
    EXPECT_GE(soft, 1);
    EXPECT_LE(soft, 6) << "edge pixels across the stem";
}

TEST_F(GlRenderer, ParticlesAreSoftRoundPuffs) {
    camera->backgroundColor = Color(0, 0, 0, 1);
    auto plain = std::make_shared<Material>("Puff", ShaderKind::Unlit); // no picture, as the game's
    plain->blend = BlendMode::Alpha;
    plain->doubleSided = true;
    ParticleSettings s;
    // One particle without speed or spawn radius stays at the origin, and the long lifetime
    // without fading keeps it at full strength, so the pixels show only the puff's own shape.
    s.burstCount = 1;
    s.startSpeed = 0.0f;
    s.shapeRadius = 0.0f;
    s.startSize = 2.0f; // 2 units across, 5 units from the camera
    s.lifetime = 100.0f;
    s.fadeOutFraction = 0.0f;
    s.maxParticles = 1;
    GameObject* go = rt->GetWorld().CreateGameObject("Particles");
    go->AddComponent<ParticleSystem>(s)->material = plain;
    Image img = Draw();
    // Half the quad's side in pixels: 1 unit at 5 units with a 60 degree vertical view.
    const float half = static_cast<float>(img.Height()) * 0.5f / (5.0f * std::tan(glm::radians(30.0f)));
    const int cx = img.Width() / 2, cy = img.Height() / 2;
    // Offsets are fractions of half the quad's side, about 16.6 pixels here, so 0.6 lands 9 pixels
    // from the centre and 0.3 lands 4.
    auto at = [&](float dx, float dy) {
        return Towards(img.GetPixel(cx + static_cast<int>(dx * half), cy + static_cast<int>(dy * half)),
                       Color::Black(), Color::White());
    };
    EXPECT_GT(at(0, 0), 0.9f) << "solid in the middle";
    // A point at (0.85, 0.85) is 1.2 half-sides from the centre: inside the square quad but
    // outside the circle that fits in it.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            EXPECT_LT(at(0.85f * sx, 0.85f * sy), 0.02f) << "the quad's corners are clear";
    const float edge = at(0.6f, 0.0f);
    EXPECT_GT(edge, 0.15f) << "a soft edge, not a cut-out";
    EXPECT_LT(edge, 0.85f);
    // Brightness must still fall between 0.3 and 0.6, which a flat disc of partial opacity would
    // fail.
    EXPECT_GT(at(0.3f, 0.0f), edge) << "fading outwards";
}
