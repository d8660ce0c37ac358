/*
 * Registers the two arrow templates, which share one builder and differ in name, layer and
 * material. The mesh and both materials are made when the first arrow of either side is built, and
 * later arrows reuse them. The drawn shape and the trigger volume are both laid out from the
 * object's origin at the arrow's tip, so a change to the one has to be weighed against the other.
 */
#include "game/content/ArrowTemplates.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/core/GameConstants.h"
#include "game/crowd/ArrowController.h"

namespace game {

namespace {

struct ArrowArt {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> playerMaterial;
    std::shared_ptr<engine::Material> enemyMaterial;
};

// Lays the arrow backwards from its tip at z 0 to its tail at z -1.2 and merges the parts into one
// mesh.
std::shared_ptr<engine::Mesh> BuildArrowMesh() {
    namespace shapes = engine::shapes;
    const float length = ArrowTuning::LENGTH;
    const float headLength = 0.18f;
    const float shaftLength = length - headLength;
    // Shapes are built along +y; a quarter turn about x lays them along +z.
    const glm::mat4 alongZ = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    std::vector<shapes::MeshPart> parts;
    // The matrix product turns the part first and moves it after. The shaft is 1.2 - 0.18 = 1.02
    // long and centred at z -0.69, so it runs from -1.2 to -0.18, where the head begins.
    parts.push_back(
        {shapes::Cylinder(ArrowTuning::SHAFT_RADIUS, shaftLength, 6),
         glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -headLength - shaftLength * 0.5f}) * alongZ});
    parts.push_back({shapes::Cone(ArrowTuning::SHAFT_RADIUS * 2.5f, headLength, 6),
                     glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -headLength}) * alongZ});
    // Two thin crossed vanes, already lengthwise along z and so not turned. Centred at z -1.1 and
    // 0.2 long, they end flush with the tail.
    parts.push_back(
        {shapes::Box({0.01f, 0.14f, 0.2f}), glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -length + 0.1f})});
    parts.push_back(
        {shapes::Box({0.14f, 0.01f, 0.2f}), glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -length + 0.1f})});
    return shapes::Combine(parts);
}

// The fletching colour becomes the main colour of the whole arrow, since the merged mesh is drawn
// with a single material.
std::shared_ptr<engine::Material> ArrowMaterial(const char* name, const engine::Color& fletching) {
    auto m = std::make_shared<engine::Material>(name, engine::ShaderKind::Toon);
    m->SetColor(engine::ColorProperty::Main, fletching);
    m->SetColor(engine::ColorProperty::Highlight, engine::Color::White());
    m->SetColor(engine::ColorProperty::Shadow, engine::Color(0.45f, 0.4f, 0.45f, 1.0f));
    return m;
}

engine::GameObject* BuildArrow(engine::Runtime& rt, const ArrowArt& art, const char* name, int layer,
                               const std::shared_ptr<engine::Material>& material) {
    engine::GameObject* root = rt.GetWorld().CreateGameObject(name);
    root->SetLayer(layer);
    // A kinematic body: the arrow flies by its own code and only reports what it passes through.
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    // The box runs from z -2.1 to 0.3 and from y -0.95 to 0.25: slightly ahead of the tip, and 0.9
    // past the drawn tail.
    auto* hit = root->AddComponent<engine::BoxCollider>();
    hit->SetSize({ArrowTuning::HIT_WIDTH, ArrowTuning::HIT_HEIGHT, ArrowTuning::HIT_LENGTH});
    hit->SetCenter({0.0f, ArrowTuning::HIT_CENTER_Y, ArrowTuning::HIT_CENTER_Z});
    hit->SetTrigger(true);
    root->AddComponent<engine::MeshRenderer>(art.mesh, material);
    root->AddComponent<ArrowController>();
    return root;
}

} // namespace

void RegisterArrowTemplates(engine::Resources& resources) {
    // The outer pointer is a shared cell. Both template lambdas hold copies of the getter, and
    // through this cell they see the same art; with a plain pointer each copy would build its own.
    auto art = std::make_shared<std::shared_ptr<ArrowArt>>();
    auto get = [art]() -> const ArrowArt& {
        if (!*art) {
            // Stored only once complete, so an exception halfway leaves the cell empty and the
            // next arrow starts the build again.
            auto built = std::make_shared<ArrowArt>();
            built->mesh = BuildArrowMesh();
            built->playerMaterial = ArrowMaterial("PlayerArrow", engine::Color(0.85f, 0.75f, 0.55f, 1.0f));
            built->enemyMaterial = ArrowMaterial("EnemyArrow", engine::Color(0.75f, 0.2f, 0.2f, 1.0f));
            *art = built;
        }
        return **art;
    };
    resources.RegisterTemplate(ArrowTemplatePaths::PLAYER_ARROW, [get](engine::Runtime& rt) {
        const ArrowArt& a = get();
        return BuildArrow(rt, a, "PlayerArrow", GameConstants::PLAYER_WEAPON_LAYER, a.playerMaterial);
    });
    resources.RegisterTemplate(ArrowTemplatePaths::ENEMY_ARROW, [get](engine::Runtime& rt) {
        const ArrowArt& a = get();
        return BuildArrow(rt, a, "EnemyArrow", GameConstants::ENEMYWEAPON, a.enemyMaterial);
    });
}

} // namespace game
