#include "game/content/EnemyTemplates.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/FlipBook.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/ui/WorldText.h"
#include "game/content/CrowdTemplates.h"
#include "game/core/GameConstants.h"
#include "game/crowd/StickmanAnimationLibrary.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyEffect.h"
#include "game/enemies/EnemyStickman.h"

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

engine::GameObject* BuildEnemyStickman(engine::Runtime& rt, const std::shared_ptr<engine::Material>& material) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject("EnemyStickman");
    root->SetLayer(GameConstants::ENEMYLAYER);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(CrowdTuning::BODY_MASS);
    body->SetDrag(CrowdTuning::BODY_DRAG);
    // Upright and on the road like the crowd's bodies, so the two meet sphere to sphere.
    body->SetConstraints(engine::RigidbodyConstraints::FREEZE_ROTATION |
                         engine::RigidbodyConstraints::FREEZE_POSITION_Y);
    auto* sphere = root->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(CrowdTuning::BODY_RADIUS);
    sphere->SetCenter({0.0f, CrowdTuning::BODY_RADIUS + CrowdTuning::BODY_LIFT, 0.0f});
    engine::GameObject* model = Child(world, *root, "Model");
    const MeshAnimation& idle = StickmanAnimationLibrary::Get(rt).GetAnimation(AnimationList::Idle);
    model->AddComponent<engine::MeshRenderer>(idle.meshes.front(), material);
    auto* book = model->AddComponent<engine::FlipBook>();
    book->SetFrames(idle.meshes);
    book->SetFps(idle.Speed() / FRAME_STEP_SECONDS);
    root->AddComponent<EnemyStickman>();
    return root;
}

engine::GameObject* BuildEnemyGroup(engine::Runtime& rt) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject("EnemyGroup");
    auto* controller = root->AddComponent<EnemyController>();
    controller->_objectID = "EnemyGroup";
    controller->_stickmanTemplate = EnemyTemplatePaths::ENEMY_STICKMAN;
    // The detection sphere: its radius is set to the reach when the group starts.
    auto* detection = root->AddComponent<engine::SphereCollider>();
    detection->SetTrigger(true);
    detection->SetRadius(controller->fightDistance);

    engine::GameObject* label = Child(world, *root, "EnemyCount", {0.0f, LABEL_HEIGHT, 0.0f});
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
    return root;
}

} // namespace

void RegisterEnemyTemplates(engine::Resources& resources) {
    auto material = EnemyMaterial("EnemyStickman", ENEMY_RED);
    resources.RegisterTemplate(EnemyTemplatePaths::ENEMY_STICKMAN,
                               [material](engine::Runtime& rt) { return BuildEnemyStickman(rt, material); });
    resources.RegisterTemplate(EnemyTemplatePaths::ENEMY_GROUP, BuildEnemyGroup);
}

} // namespace game
