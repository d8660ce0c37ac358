/*
 * Builds a scene that puts the draw paths to work together: fog, a road, an instanced crowd, a
 * sprite sign and a screen-space button. RegisterRenderTestScene only stores a callback under the
 * scene's name, and the objects come into being when that callback runs BuildRenderTestScene. The
 * crowd's column count is worked out first, because the runners' colours and positions and the
 * distance of the sign all derive from it. The button reaches the frame by another way: its
 * component adds itself to the render system as an overlay source and is then asked for its quads.
 */
#include "engine/render/RenderTestScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FlipBook.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

constexpr int DEFAULT_CROWD = 2000;
constexpr float SPACING = 0.42f;

/// Draws a button near the bottom of the screen through the overlay path.
class TestButtonOverlay : public Component, public IOverlaySource {
public:
    void OnEnable() override {
        // Find returns null in a runtime without a render system; the component then exists but
        // draws nothing.
        if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
            rs->AddOverlaySource(this);
    }
    // The render system keeps a plain pointer to this source, so it must be taken out before the
    // component is destroyed.
    void OnDisable() override {
        if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
            rs->RemoveOverlaySource(this);
    }
    void BuildOverlay(DrawList& out, int width, int height) override {
        // Sizes are fractions of the screen: at 1000 x 2000 the face is 500 x 160 with its corner
        // at (250, 160).
        float w = static_cast<float>(width), h = static_cast<float>(height);
        float bw = w * 0.5f, bh = h * 0.08f;
        float x0 = (w - bw) * 0.5f, y0 = h * 0.08f;
        const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        auto quad = [&](float x, float y, float qw, float qh, Color c) {
            const glm::vec3 corners[4] = {{x, y, 0}, {x + qw, y, 0}, {x + qw, y + qh, 0}, {x, y + qh, 0}};
            out.AddQuad(DrawCommand::Space::Screen, 0, nullptr, false, corners, uvs, c);
        };
        // Added before the face it lies under. It reaches 4 units past the face on the left and
        // right, 6 below and 2 above (8 - 6).
        quad(x0 - 4, y0 - 6, bw + 8, bh + 8, Color(0.05f, 0.1f, 0.05f, 0.6f)); // shadow
        quad(x0, y0, bw, bh, Color::FromHex(0x3CC84B));                        // face
    }
};

} // namespace

void BuildRenderTestScene(Runtime& runtime, int crowdSize) {
    World& world = runtime.GetWorld();
    // Only the fog depends on the render system; the objects below are created with or without
    // one. The fog colour equals the camera's background colour, so the far end of the road fades
    // into the backdrop.
    if (RenderSystem* rs = RenderSystem::Find(runtime)) {
        RenderSettings& s = rs->Settings();
        s.fogEnabled = true;
        s.fogColor = Color(0.86f, 0.90f, 0.95f, 1.0f);
        s.fogStart = 25.0f;
        s.fogEnd = 90.0f;
    }

    GameObject* cam = world.CreateGameObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color(0.86f, 0.90f, 0.95f, 1.0f);
    camera->fieldOfView = 60.0f;
    cam->GetTransform().SetPosition({0.0f, 9.0f, -9.0f});
    cam->GetTransform().LookAt({0.0f, 0.0f, 8.0f});

    auto roadMaterial = std::make_shared<Material>("Road", ShaderKind::Toon);
    roadMaterial->colors[0] = Color(0.55f, 0.56f, 0.58f, 1.0f);
    roadMaterial->colors[2] = Color(0.7f, 0.7f, 0.75f, 1.0f);
    GameObject* road = world.CreateGameObject("Road");
    road->AddComponent<MeshRenderer>(shapes::Box({10.0f, 0.4f, 200.0f}), roadMaterial);
    road->GetTransform().SetPosition({0.0f, -0.2f, 90.0f});

    // One shared material and four shared flip-book frames: the whole crowd is at most four
    // instanced draws whatever its size.
    auto crowdMaterial = std::make_shared<Material>("Crowd", ShaderKind::Toon);
    crowdMaterial->colors[1] = Color(1.0f, 1.0f, 1.0f, 1.0f);
    crowdMaterial->colors[2] = Color(0.6f, 0.6f, 0.7f, 1.0f);
    // The argument runs -1, 0, 1, 0, so the wrap from the last frame to the first is a step of 1
    // like the others.
    std::vector<std::shared_ptr<Mesh>> frames = {shapes::Stickman(-1.0f), shapes::Stickman(0.0f),
                                                 shapes::Stickman(1.0f), shapes::Stickman(0.0f)};
    const Color left(RenderTestColors::LEFT[0], RenderTestColors::LEFT[1], RenderTestColors::LEFT[2]);
    const Color right(RenderTestColors::RIGHT[0], RenderTestColors::RIGHT[1], RenderTestColors::RIGHT[2]);
    // Doubling keeps the count even, so both colours get the same number of columns. 100 runners
    // give sqrt(25) = 5, so 10 columns; 2000 give 22 * 2 = 44, cut to 22, which spans x = -4.41 to
    // 4.41 on the road of width 10.
    int columns = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(crowdSize) * 0.25f)) * 2, 2, 22);
    for (int i = 0; i < crowdSize; ++i) {
        int col = i % columns, row = i / columns;
        GameObject* runner = world.CreateGameObject("Stickman");
        auto* r = runner->AddComponent<MeshRenderer>(frames[0], crowdMaterial);
        // The colour is set on the renderer, not on the material, because a second material would
        // split the batches, which are keyed by mesh and material.
        r->SetColor("_Color", col < columns / 2 ? left : right);
        auto* book = runner->AddComponent<FlipBook>(frames, 8.0f);
        // Runners 0 to 3 get offsets of 0, 3/8, 2/8 and 1/8, and the pattern repeats, so
        // neighbours in a row do not move in step.
        book->SetTimeOffset(static_cast<float>((i * 7) % 4) / 8.0f);
        float x = (static_cast<float>(col) - static_cast<float>(columns - 1) * 0.5f) * SPACING;
        float z = static_cast<float>(row) * SPACING;
        runner->GetTransform().SetPosition({x, 0.0f, z});
    }

    // The gate sign over the road, facing the camera.
    GameObject* gate = world.CreateGameObject("Gate Label");
    auto* sign = gate->AddComponent<SpriteRenderer>();
    sign->color = Color::FromHex(0x2BD94A);
    sign->size = {6.0f, 1.6f};
    // Rounds the row count up so that a partly filled last row counts: 2000 runners in 22 columns
    // make 91 rows, 38.22 deep, and the sign stands 4 units behind that.
    float crowdDepth = static_cast<float>((crowdSize + columns - 1) / columns) * SPACING;
    gate->GetTransform().SetPosition({0.0f, 3.2f, crowdDepth + 4.0f});

    world.CreateGameObject("Button")->AddComponent<TestButtonOverlay>();
}

void RegisterRenderTestScene(SceneManager& scenes) {
    scenes.RegisterScene(RENDER_TEST_SCENE,
                         [](Runtime& runtime, Scene&) { BuildRenderTestScene(runtime, DEFAULT_CROWD); });
}

} // namespace engine
