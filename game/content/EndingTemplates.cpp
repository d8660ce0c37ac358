#include "game/content/EndingTemplates.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/enemies/EndLevelScript.h"

namespace game {

namespace {

constexpr float ROAD_WIDTH = 12.0f;
constexpr int CHECKER_COLUMNS = 12;

std::shared_ptr<engine::Material> Flat(const char* name, engine::Color color) {
    auto m = std::make_shared<engine::Material>(name);
    m->SetColor(engine::ColorProperty::Main, color);
    m->SetColor(engine::ColorProperty::Highlight, engine::Color::White());
    m->SetColor(engine::ColorProperty::Shadow, engine::Color::Lerp(color, engine::Color::Black(), 0.4f));
    return m;
}

engine::GameObject* BuildEndLevelBase(engine::Runtime& rt) {
    auto& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject("EndLevelBase");
    root->AddComponent<EndLevelScript>();

    // The trigger spans the road a little above it, so only bodies on the road reach it.
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->SetSize({ROAD_WIDTH, 4.0f, 1.0f});
    trigger->SetCenter({0.0f, 2.0f, 0.5f});
    trigger->SetTrigger(true);

    // Two rows of squares, alternating, make the finish line read at a glance.
    std::vector<engine::shapes::MeshPart> light, dark;
    auto tile = engine::shapes::Box({ROAD_WIDTH / CHECKER_COLUMNS, 0.02f, 0.5f});
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < CHECKER_COLUMNS; ++col) {
            float x = -ROAD_WIDTH * 0.5f + (col + 0.5f) * ROAD_WIDTH / CHECKER_COLUMNS;
            glm::mat4 at = glm::translate(glm::mat4(1.0f), {x, 0.01f, 0.25f + row * 0.5f});
            ((col + row) % 2 == 0 ? light : dark).push_back({tile, at});
        }
    auto* lightTiles = world.CreateGameObject("FinishLight");
    lightTiles->GetTransform().SetParent(&root->GetTransform(), false);
    lightTiles->AddComponent<engine::MeshRenderer>(engine::shapes::Combine(light),
                                                   Flat("FinishWhite", engine::Color(0.95f, 0.95f, 0.95f)));
    auto* darkTiles = world.CreateGameObject("FinishDark");
    darkTiles->GetTransform().SetParent(&root->GetTransform(), false);
    darkTiles->AddComponent<engine::MeshRenderer>(engine::shapes::Combine(dark),
                                                  Flat("FinishBlack", engine::Color(0.08f, 0.08f, 0.1f)));

    // Posts and a banner bar over the road.
    auto post = engine::shapes::Cylinder(0.25f, 5.0f, 12);
    auto bar = engine::shapes::Box({ROAD_WIDTH + 1.0f, 0.8f, 0.3f});
    auto frame = engine::shapes::Combine(
        {{post, glm::translate(glm::mat4(1.0f), {-ROAD_WIDTH * 0.5f - 0.4f, 2.5f, 0.5f})},
         {post, glm::translate(glm::mat4(1.0f), {ROAD_WIDTH * 0.5f + 0.4f, 2.5f, 0.5f})},
         {bar, glm::translate(glm::mat4(1.0f), {0.0f, 5.0f, 0.5f})}});
    auto* arch = world.CreateGameObject("FinishArch");
    arch->GetTransform().SetParent(&root->GetTransform(), false);
    arch->AddComponent<engine::MeshRenderer>(frame, Flat("FinishArch", engine::Color::FromHex(0xFFB020)));
    return root;
}

} // namespace

void RegisterEndingTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(END_LEVEL_BASE_TEMPLATE, BuildEndLevelBase);
}

} // namespace game
