#include "game/content/EnemyTemplates.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/FlipBook.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/ui/WorldText.h"
#include "game/content/ArrowTemplates.h"
#include "game/content/CrowdTemplates.h"
#include "game/core/GameConstants.h"
#include "game/crowd/StickmanAnimationLibrary.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyEffect.h"
#include "game/enemies/EnemyStickman.h"
#include "game/enemies/TowerStickmanGroup.h"

namespace game {

namespace {

// The enemy colour: a strong red, darker in the shade, so enemies read apart from any crowd.
constexpr engine::Color ENEMY_RED{0.86f, 0.12f, 0.12f};
constexpr float LABEL_HEIGHT = 2.2f;
// Seconds per animation frame step of the stickman clips (as the crowd's bodies).
constexpr float FRAME_STEP_SECONDS = 0.03f;

std::shared_ptr<engine::Material> EnemyMaterial(const char* name, engine::Color color) {
    auto m = std::make_shared<engine::Material>(name);
    m->SetColor(engine::ColorProperty::Main, color);
    m->SetColor(engine::ColorProperty::Highlight, engine::Color::Lerp(color, engine::Color::White(), 0.35f));
    m->SetColor(engine::ColorProperty::Shadow, engine::Color::Lerp(color, engine::Color::Black(), 0.45f));
    return m;
}

engine::GameObject* Child(engine::World& world, engine::GameObject& parent, const char* name,
                          const glm::vec3& local = glm::vec3(0.0f)) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    go->GetTransform().SetLocalPosition(local);
    go->SetLayer(parent.Layer());
    return go;
}

engine::GameObject* BuildEnemyStickman(engine::Runtime& rt, const std::shared_ptr<engine::Material>& material,
                                       bool withBow) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject("EnemyStickman");
    root->SetLayer(GameConstants::ENEMYLAYER);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(CrowdTuning::BODY_MASS);
    body->SetDrag(CrowdTuning::BODY_DRAG);
    // Upright and on the road like the crowd's bodies, so the two meet sphere to sphere.
    body->SetConstraints(engine::RigidbodyConstraints::FREEZE_ROTATION |
                         engine::RigidbodyConstraints::FREEZE_POSITION_Y);
    // A group stands still until it fights: resting bodies stop being simulated (hundreds of
    // them waiting down the road cost most of a physics step) and the rush's pushes wake them.
    body->SetSleepingAllowed(true);
    auto* sphere = root->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(CrowdTuning::BODY_RADIUS);
    sphere->SetCenter({0.0f, CrowdTuning::BODY_RADIUS + CrowdTuning::BODY_LIFT, 0.0f});
    engine::GameObject* model = Child(world, *root, "Model");
    const MeshAnimation& idle =
        StickmanAnimationLibrary::Get(rt).GetAnimation(withBow ? AnimationList::IdleBow : AnimationList::Idle);
    model->AddComponent<engine::MeshRenderer>(idle.meshes.front(), material);
    auto* book = model->AddComponent<engine::FlipBook>();
    book->SetFrames(idle.meshes);
    book->SetFps(idle.Speed() / FRAME_STEP_SECONDS);
    const MeshAnimation& run =
        StickmanAnimationLibrary::Get(rt).GetAnimation(withBow ? AnimationList::RunningBow : AnimationList::Running);
    auto* stickman = root->AddComponent<EnemyStickman>();
    stickman->_book = book;
    stickman->_idleAnimation = {idle.meshes, idle.Speed() / FRAME_STEP_SECONDS};
    stickman->_runAnimation = {run.meshes, run.Speed() / FRAME_STEP_SECONDS};
    return root;
}

// The parts every enemy shares: the controller, its detection sphere, the count label, the aura.
EnemyController* BuildEnemyRoot(engine::World& world, engine::GameObject*& root, const char* name,
                                const char* objectID, float labelHeight) {
    root = world.CreateGameObject(name);
    auto* controller = root->AddComponent<EnemyController>();
    controller->_objectID = objectID;
    // The detection sphere: its radius is set to the reach when the group starts.
    auto* detection = root->AddComponent<engine::SphereCollider>();
    detection->SetTrigger(true);
    detection->SetRadius(controller->fightDistance);

    engine::GameObject* label = Child(world, *root, "EnemyCount", {0.0f, labelHeight, 0.0f});
    auto* text = label->AddComponent<engine::ui::WorldText>();
    text->size = 0.9f;
    text->color = engine::Color::White();
    controller->_countLabel = text;

    // A flat red disc under the group, slightly above the road so it never flickers with it.
    engine::GameObject* effect = Child(world, *root, "EnemyEffect");
    engine::GameObject* aura = Child(world, *effect, "Aura", {0.0f, 0.02f, 0.0f});
    aura->AddComponent<engine::MeshRenderer>(engine::shapes::Cylinder(0.5f, 0.02f, 32),
                                             EnemyMaterial("EnemyAura", engine::Color(0.95f, 0.35f, 0.3f)));
    effect->AddComponent<EnemyEffect>()->_auraEffect = aura;
    return controller;
}

engine::GameObject* BuildEnemyGroup(engine::Runtime& rt) {
    engine::GameObject* root = nullptr;
    EnemyController* controller = BuildEnemyRoot(rt.GetWorld(), root, "EnemyGroup", "EnemyGroup", LABEL_HEIGHT);
    controller->_stickmanTemplate = EnemyTemplatePaths::ENEMY_STICKMAN;
    return root;
}

engine::GameObject* BuildEnemyArcherGroup(engine::Runtime& rt) {
    engine::GameObject* root = nullptr;
    EnemyController* controller =
        BuildEnemyRoot(rt.GetWorld(), root, "EnemyArcherGroup", "EnemyArcherGroup", LABEL_HEIGHT);
    controller->_stickmanTemplate = EnemyTemplatePaths::ENEMY_ARCHER;
    controller->_isRange = true;
    controller->_arrowTemplate = ArrowTemplatePaths::ENEMY_ARROW;
    return root;
}

// A round stone tower with a crenellated top and a roof; the part above the road sinks as
// the crowd rams it. Its solid collider sits on the root, where the ram is counted.
engine::GameObject* BuildEnemyTower(engine::Runtime& rt) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = nullptr;
    EnemyController* controller = BuildEnemyRoot(world, root, "EnemyTower", "EnemyTower", 5.6f);
    controller->_isRange = true;
    root->SetLayer(GameConstants::ENEMYLAYER);
    auto* tower = root->AddComponent<TowerStickmanGroup>();
    tower->_arrowPrefab = ArrowTemplatePaths::ENEMY_ARROW;
    tower->_towerHeight = 4.0f;
    tower->_attackingLayer = GameConstants::PLAYER_LAYER;
    auto* solid = root->AddComponent<engine::BoxCollider>();
    solid->SetSize({2.6f, 4.0f, 2.6f});
    solid->SetCenter({0.0f, 2.0f, 0.0f});

    engine::GameObject* body = Child(world, *root, "TowerBody");
    std::vector<engine::shapes::MeshPart> stone;
    stone.push_back({engine::shapes::Cylinder(1.3f, 4.0f, 20), glm::translate(glm::mat4(1.0f), {0.0f, 2.0f, 0.0f})});
    for (int k = 0; k < 8; ++k) {
        const float a = 6.2831853f * k / 8.0f;
        stone.push_back({engine::shapes::Box({0.45f, 0.5f, 0.45f}),
                         glm::translate(glm::mat4(1.0f), {std::cos(a) * 1.2f, 4.25f, std::sin(a) * 1.2f})});
    }
    Child(world, *body, "TowerStone")
        ->AddComponent<engine::MeshRenderer>(engine::shapes::Combine(stone),
                                             EnemyMaterial("TowerStone", engine::Color(0.62f, 0.6f, 0.58f)));
    Child(world, *body, "TowerRoof", {0.0f, 4.5f, 0.0f})
        ->AddComponent<engine::MeshRenderer>(engine::shapes::Cone(1.5f, 1.6f, 20), EnemyMaterial("TowerRoof", ENEMY_RED));
    tower->_towerBody = body;
    tower->ShootPoint = Child(world, *body, "ShootPoint", {0.0f, 4.0f, -1.0f});
    return root;
}

} // namespace

void RegisterEnemyTemplates(engine::Resources& resources) {
    auto material = EnemyMaterial("EnemyStickman", ENEMY_RED);
    resources.RegisterTemplate(EnemyTemplatePaths::ENEMY_STICKMAN,
                               [material](engine::Runtime& rt) { return BuildEnemyStickman(rt, material, false); });
    resources.RegisterTemplate(EnemyTemplatePaths::ENEMY_ARCHER,
                               [material](engine::Runtime& rt) { return BuildEnemyStickman(rt, material, true); });
    resources.RegisterTemplate(EnemyTemplatePaths::ENEMY_GROUP, BuildEnemyGroup);
    resources.RegisterTemplate(EnemyTemplatePaths::ENEMY_ARCHER_GROUP, BuildEnemyArcherGroup);
    resources.RegisterTemplate(EnemyTemplatePaths::ENEMY_TOWER, BuildEnemyTower);
}

} // namespace game
