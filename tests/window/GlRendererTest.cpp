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
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

namespace {

constexpr int SIZE = 96;

::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 0.03f) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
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
        ASSERT_TRUE(window.Open(options, error)) << error;
        auto backend = std::make_unique<GlRenderBackend>();
        ASSERT_TRUE(backend->Initialize(window.ShaderDialect(), error)) << error;
        rt = std::make_unique<Runtime>();
        renders = rt->AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        rt->GetScreen().SetSize(w, h);
        GameObject* cam = rt->GetWorld().CreateGameObject("Camera");
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1);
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
        return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    }
    /// Draws one frame and reads it back.
    Image Draw() {
        rt->Frame(1.0f / 60.0f);
        Image out;
        EXPECT_TRUE(renders->CaptureFrame(out));
        return out;
    }
    Color At(const Image& img, float fx, float fy) const {
        // fx, fy from the bottom-left like the screen; pictures store rows from the top.
        int x = static_cast<int>(fx * (img.Width() - 1));
        int y = img.Height() - 1 - static_cast<int>(fy * (img.Height() - 1));
        return img.GetPixel(x, y);
    }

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
    EXPECT_TRUE(Near(At(Draw(), 0.1f, 0.9f), camera->backgroundColor));
}

TEST_F(GlRenderer, OverridesColourOnlyTheirOwnRendererInOneDraw) {
    auto quad = shapes::Quad(1.5f, 1.5f);
    auto* left = Spawn(quad, unlit, {-1, 0, 0});
    Spawn(quad, unlit, {1, 0, 0});
    left->SetColor("_Color", Color(0, 1, 0, 1));
    Image img = Draw();
    EXPECT_TRUE(Near(At(img, 0.3f, 0.5f), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(At(img, 0.7f, 0.5f), Color(1, 0, 0, 1)));
    EXPECT_EQ(renders->LastStats().drawCalls, 1);
}

TEST_F(GlRenderer, FogBlendsDistantPixelsTowardsTheFogColour) {
    auto white = std::make_shared<Material>("White", ShaderKind::Unlit);
    white->colors[0] = Color::White();
    Spawn(shapes::Quad(40, 40), white, {0, 0, 20});
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color::White()));
    RenderSettings& s = renders->Settings();
    s.fogEnabled = true;
    s.fogColor = Color(0, 0, 1, 1);
    s.fogStart = 1;
    s.fogEnd = 10; // the quad is 25 units away: all fog
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(0, 0, 1, 1)));
    s.fogEnd = 49; // halfway between start 1 and end 49
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(0.5f, 0.5f, 1, 1), 0.04f));
    white->receivesFog = false;
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color::White()));
}

TEST_F(GlRenderer, ToonShadeTintsTheLitSideAndShadowsTheOther) {
    auto toon = std::make_shared<Material>("Toon", ShaderKind::Toon);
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
    auto picture = std::make_shared<Image>(2, 2, Color(1, 0, 0, 1));
    auto textured = std::make_shared<Material>("Textured", ShaderKind::Unlit);
    textured->texture = picture;
    Spawn(quad, textured, {0, 0, 0});
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(1, 0, 0, 1)));

    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            picture->SetPixel(x, y, Color(0, 0, 1, 1));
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
    sprite->color = Color(0, 0, 1, 0.5f);
    sprite->size = {2, 2};
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(0.5f, 0, 0.5f, 1)));
    renders->Settings().screenTint = Color(0, 0, 0, 1);
    EXPECT_TRUE(Near(At(Draw(), 0.5f, 0.5f), Color(0, 0, 0, 1)));
    EXPECT_TRUE(Near(At(Draw(), 0.05f, 0.95f), Color(0, 0, 0, 1)));
}

TEST_F(GlRenderer, ScreenOverlaysDrawInSortOrderWithAlphaOnlyGlyphs) {
    struct Overlay : IOverlaySource {
        Image glyph{1, 1, Color(0.3f, 0.3f, 0.3f, 1.0f)}; // full coverage; its colour is ignored
        void BuildOverlay(DrawList& out, int w, int h) override {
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
    EXPECT_TRUE(Near(At(img, 0.5f, 0.5f), camera->backgroundColor));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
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
    for (int i = 0; i < 30 && rt->GetScreen().Height() != 128; ++i) {
        SDL_Delay(10);
        img = Draw();
        window.SwapBuffers();
    }
    window.SwapBuffers();
    img = Draw();
    EXPECT_EQ(rt->GetScreen().Width(), 64);
    EXPECT_EQ(rt->GetScreen().Height(), 128);
    EXPECT_EQ(img.Width(), 64);
    EXPECT_EQ(img.Height(), 128);
    EXPECT_TRUE(Near(At(img, 0.9f, 0.9f), camera->backgroundColor));
    EXPECT_TRUE(windows->Focused());
}
