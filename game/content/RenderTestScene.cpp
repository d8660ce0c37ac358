/*
 * Lays out a fixed scene that exercises the renderer: fog, toon materials, an instanced crowd, a
 * sprite, particles, world text and a canvas. BuildRenderTestScene creates it all directly in the
 * runtime's world, with no controller. The gate, boulders and confetti are placed from the crowd's
 * depth, so they move back as the crowd grows. The registered scene uses the default crowd size,
 * while a direct caller can pass another.
 */
#include "game/content/RenderTestScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FlipBook.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/crowd/StickmanMeshes.h"

namespace game {

namespace {

constexpr int DEFAULT_CROWD = 2000;
// Used across and along the road. The widest crowd, 22 columns, spans 21 * 0.42 = 8.82 and so fits
// the road's width of 10.
constexpr float SPACING = 0.42f;

// Both anchors get the same point, so the rectangle does not stretch with its parent and sizeDelta
// is its full size. The position is an offset from that point.
engine::ui::RectTransform* MakeRect(engine::World& world, engine::GameObject* parent, const char* name, glm::vec2 anchor,
                            glm::vec2 size, glm::vec2 position) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->GetTransform().SetParent(&parent->GetTransform(), false);
    auto* r = go->AddComponent<engine::ui::RectTransform>();
    r->SetAnchors(anchor, anchor);
    r->sizeDelta = size;
    r->SetAnchoredPosition(position);
    return r;
}

// The rectangle starts with no size and is then stretched over its parent, so the centred text
// stays in the middle of the button or banner that carries it.
engine::ui::Text* MakeLabel(engine::World& world, engine::GameObject* parent, const char* name, const char* text, int fontSize) {
    auto* r = MakeRect(world, parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    r->StretchToParent();
    auto* t = r->Owner().AddComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = engine::ui::TextAnchor::MiddleCenter;
    t->wrap = false;
    t->color = engine::Color::White();
    return t;
}

/// A canvas with the play button and the unlock banner (Latin and CJK glyphs).
void BuildInterface(engine::World& world) {
    engine::GameObject* canvasObject = world.CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::ui::RectTransform>();
    canvasObject->AddComponent<engine::ui::Canvas>();
    // Anchored to the middle of the bottom edge and raised by 260; the banner below hangs 200
    // under the top edge in the same way.
    auto* button = MakeRect(world, canvasObject, "Play Button", {0.5f, 0.0f}, {560, 170}, {0, 260});
    button->Owner().AddComponent<engine::ui::Image>()->color = engine::Color::FromHex(0x3CC84B);
    button->Owner().AddComponent<engine::ui::Button>();
    MakeLabel(world, &button->Owner(), "Play Label", "Play", 96);
    auto* banner = MakeRect(world, canvasObject, "Unlock Banner", {0.5f, 1.0f}, {900, 150}, {0, -200});
    banner->Owner().AddComponent<engine::ui::Image>()->color = engine::Color(0.1f, 0.12f, 0.2f, 0.75f);
    MakeLabel(world, &banner->Owner(), "Unlock Label", "已解锁新角色!", 80);
}

} // namespace

void BuildRenderTestScene(engine::Runtime& runtime, int crowdSize) {
    engine::World& world = runtime.GetWorld();
    // Without a render system the fog is skipped and the rest of the scene is still built.
    if (engine::RenderSystem* rs = engine::RenderSystem::Find(runtime)) {
        engine::RenderSettings& s = rs->Settings();
        s.fogEnabled = true;
        s.fogColor = engine::Color(0.86f, 0.90f, 0.95f, 1.0f);
        s.fogStart = 25.0f;
        s.fogEnd = 90.0f;
    }

    engine::GameObject* cam = world.CreateGameObject("Main Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    // Same colour as the fog, so the road fades into the background. Fog is full at 90, well
    // before the road's far end at z = 190, which therefore never shows as an edge.
    camera->backgroundColor = engine::Color(0.86f, 0.90f, 0.95f, 1.0f);
    camera->fieldOfView = 60.0f;
    cam->GetTransform().SetPosition({0.0f, 9.0f, -9.0f});
    cam->GetTransform().LookAt({0.0f, 0.0f, 8.0f});

    auto roadMaterial = std::make_shared<engine::Material>("Road", engine::ShaderKind::Toon);
    roadMaterial->colors[0] = engine::Color(0.55f, 0.56f, 0.58f, 1.0f);
    roadMaterial->colors[2] = engine::Color(0.7f, 0.7f, 0.75f, 1.0f);
    engine::GameObject* road = world.CreateGameObject("Road");
    road->AddComponent<engine::MeshRenderer>(engine::shapes::Box({10.0f, 0.4f, 200.0f}), roadMaterial);
    // The box is 0.4 high, so lowering it by 0.2 puts its top at y = 0, where the runners stand.
    // Along z it runs from -10 to 190.
    road->GetTransform().SetPosition({0.0f, -0.2f, 90.0f});

    // One shared material and four shared flip-book frames: the whole crowd is at most four
    // instanced draws whatever its size.
    auto crowdMaterial = std::make_shared<engine::Material>("Crowd", engine::ShaderKind::Toon);
    crowdMaterial->colors[1] = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    crowdMaterial->colors[2] = engine::Color(0.6f, 0.6f, 0.7f, 1.0f);
    // The poses go -1, 0, 1, 0, so the loop swings there and back without a jump. The middle pose
    // is built twice, as two separate meshes.
    std::vector<std::shared_ptr<engine::Mesh>> frames = {BuildBlockStickmanMesh(-1.0f), BuildBlockStickmanMesh(0.0f),
                                                 BuildBlockStickmanMesh(1.0f), BuildBlockStickmanMesh(0.0f)};
    const engine::Color left(RenderTestColors::LEFT[0], RenderTestColors::LEFT[1], RenderTestColors::LEFT[2]);
    const engine::Color right(RenderTestColors::RIGHT[0], RenderTestColors::RIGHT[1], RenderTestColors::RIGHT[2]);
    // An even count, so the two colours get equal halves. 100 runners give sqrt(25) * 2 = 10
    // columns; 2000 would give 44 and are held to 22. The lower limit of 2 keeps the divisions by
    // columns valid for a tiny or empty crowd.
    int columns = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(crowdSize) * 0.25f)) * 2, 2, 22);
    for (int i = 0; i < crowdSize; ++i) {
        int col = i % columns, row = i / columns;
        engine::GameObject* runner = world.CreateGameObject("Stickman");
        auto* r = runner->AddComponent<engine::MeshRenderer>(frames[0], crowdMaterial);
        // The colour is set on the renderer, not on the material, so both halves go on sharing the
        // one material that instancing relies on.
        r->SetColor("_Color", col < columns / 2 ? left : right);
        auto* book = runner->AddComponent<engine::FlipBook>(frames, 8.0f);
        // Shifts each runner by 0, 3, 2 or 1 eighths of a second in turn, so neighbours in a row
        // are not in step.
        book->SetTimeOffset(static_cast<float>((i * 7) % 4) / 8.0f);
        // Centres the columns on x = 0: with 22 of them the outermost stand at -4.41 and 4.41.
        float x = (static_cast<float>(col) - static_cast<float>(columns - 1) * 0.5f) * SPACING;
        float z = static_cast<float>(row) * SPACING;
        runner->GetTransform().SetPosition({x, 0.0f, z});
    }

    // The gate sign over the road, facing the camera.
    engine::GameObject* gate = world.CreateGameObject("Gate Label");
    auto* sign = gate->AddComponent<engine::SpriteRenderer>();
    sign->color = engine::Color::FromHex(0x2BD94A);
    sign->size = {6.0f, 1.6f};
    // Rounds the row count up so that a part-filled last row counts: 2000 runners in 22 columns
    // make 91 rows, a depth of 38.22.
    float crowdDepth = static_cast<float>((crowdSize + columns - 1) / columns) * SPACING;
    gate->GetTransform().SetPosition({0.0f, 3.2f, crowdDepth + 4.0f});

    // Two boulders beside the gate show the two-tone shade: lit and shadow sides.
    auto stone = std::make_shared<engine::Material>("Stone", engine::ShaderKind::Toon);
    stone->colors[0] = engine::Color(0.85f, 0.78f, 0.62f, 1.0f);
    stone->colors[2] = engine::Color(0.45f, 0.42f, 0.6f, 1.0f);
    // One sphere mesh and one material serve both boulders.
    auto boulder = engine::shapes::Sphere(1.0f, 20, 14);
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject* b = world.CreateGameObject("Boulder");
        b->AddComponent<engine::MeshRenderer>(boulder, stone);
        b->GetTransform().SetPosition({side * 6.5f, 1.0f, crowdDepth + 2.0f});
        b->GetTransform().SetLocalScale(glm::vec3(1.6f));
    }

    // Confetti over the gate: a looping cone of particles in two colours.
    engine::GameObject* confetti = world.CreateGameObject("Confetti");
    // Slightly past the middle of the crowd's depth: z is about 21 for 2000 runners.
    confetti->GetTransform().SetPosition({0.0f, 2.0f, crowdDepth * 0.55f});
    confetti->GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f}); // cone axis up
    engine::ParticleSettings ps;
    ps.burstCount = 40;
    // At 80 a second and a lifetime of 1.4 seconds, about 112 particles of the steady stream are
    // alive at once, besides the burst.
    ps.emissionRate = 80.0f;
    ps.looping = true;
    ps.lifetime = 1.4f;
    ps.startColorA = engine::Color(1.0f, 0.85f, 0.1f, 1.0f);
    ps.startColorB = engine::Color(1.0f, 0.4f, 0.8f, 1.0f);
    ps.startSize = 0.35f;
    ps.startSpeed = 5.0f;
    ps.gravityModifier = 0.6f;
    ps.shape = engine::ParticleShape::Cone;
    ps.coneAngle = 35.0f;
    ps.shapeRadius = 1.0f;
    confetti->AddComponent<engine::ParticleSystem>(ps);

    engine::GameObject* label = world.CreateGameObject("Gate Text");
    // 0.1 nearer the camera than the sign, at the same height, so the text is drawn in front of
    // it.
    label->GetTransform().SetPosition({0.0f, 3.2f, crowdDepth + 3.9f});
    auto* text = label->AddComponent<engine::ui::WorldText>();
    text->text = "+20";
    text->size = 1.3f;
    text->color = engine::Color::White();

    BuildInterface(world);
}

// The lambda ignores the scene it is given, because the builder needs only the runtime and a crowd
// size.
void RegisterRenderTestScene(engine::SceneManager& scenes) {
    scenes.RegisterScene(RENDER_TEST_SCENE,
                         [](engine::Runtime& runtime, engine::Scene&) { BuildRenderTestScene(runtime, DEFAULT_CROWD); });
}

} // namespace game
