#include "game/content/CrowdTemplates.h"

#include <memory>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/FlipBook.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/WorldText.h"
#include "game/audio/BopkinAudio.h"
#include "game/audio/ThemeMusic.h"
#include "game/content/ArrowTemplates.h"
#include "game/content/CrowdColors.h"
#include "game/content/CrowdEffectTemplates.h"
#include "game/core/GameConstants.h"
#include "game/crowd/CameraController.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterEffectController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/crowd/GameplayCameraController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/crowd/StickmanAnimationLibrary.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/crowd/StickmanMeshAnimator.h"
#include "game/crowd/StickmanNumberIndicator.h"

namespace game {

namespace {

using engine::GameObject;

// The crowd's material every body shares: blue, the colour of a fresh save (the crowd's
// effect controller gives each body the player's colour when it joins).
std::shared_ptr<engine::Material> BuildStickmanMaterial() {
    auto colors = CreateCrowdColorMaterials();
    return !colors.empty() ? colors.front() : std::make_shared<engine::Material>("Stickman");
}

GameObject* Child(engine::World& world, GameObject& parent, const char* name,
                  const glm::vec3& localPosition) {
    GameObject* go = world.CreateGameObject(name);
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    go->GetTransform().SetLocalPosition(localPosition);
    go->SetLayer(parent.Layer());
    return go;
}

GameObject* BuildStickman(engine::Runtime& rt, const std::shared_ptr<engine::Material>& material) {
    engine::World& world = rt.GetWorld();
    GameObject* root = world.CreateGameObject("PlayerStickman");
    root->SetLayer(GameConstants::PLAYER_LAYER);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(CrowdTuning::BODY_MASS);
    body->SetDrag(CrowdTuning::BODY_DRAG);
    // Stickmen stay upright and on the road's surface: their facing comes from the crowd, and
    // heights change only through the crowd's own moves (the path, jumps, falls), never
    // through contacts, so a tight spawn of overlapping bodies cannot push one through the road.
    body->SetConstraints(engine::RigidbodyConstraints::FREEZE_ROTATION |
                         engine::RigidbodyConstraints::FREEZE_POSITION_Y);
    auto* sphere = root->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(CrowdTuning::BODY_RADIUS);
    sphere->SetCenter({0.0f, CrowdTuning::BODY_RADIUS + CrowdTuning::BODY_LIFT, 0.0f});
    // On the road the crowd's own solver moves the bodies; jumps, falls and boss hits are Bullet's.
    body->SetCrowdBody(true);

    GameObject* model = Child(world, *root, "Model", glm::vec3(0.0f));
    const StickmanAnimationLibrary& library = StickmanAnimationLibrary::Get(rt);
    const MeshAnimation& running = library.GetAnimation(AnimationList::Running);
    auto* renderer = model->AddComponent<engine::MeshRenderer>(running.meshes.front(), material);
    auto* book = model->AddComponent<engine::FlipBook>();
    auto* animator = model->AddComponent<StickmanMeshAnimator>();
    animator->_animations.assign(library.All().begin(), library.All().end());
    // The crowd runs from the moment it appears; the ending switches animations later.
    book->SetFrames(running.meshes);
    book->SetFps(running.Speed() / FRAME_STEP_SECONDS);

    auto* controller = root->AddComponent<SingleStickmanController>();
    controller->_dieEffect = CrowdEffectTemplatePaths::UNIT_DEATH_EFFECT;
    controller->_meshRenderer = renderer;
    return root;
}

GameObject* BuildCrowd(engine::Runtime& rt) {
    engine::World& world = rt.GetWorld();
    GameObject* root = world.CreateGameObject("PlayerCrowd");
    auto* follower = root->AddComponent<engine::PathFollower>();
    follower->speed = 0.0f; // held still until the level starts
    follower->followRotation = true;
    auto* movement = root->AddComponent<CharacterMovementController>();
    movement->_moveForwardSpeed = CrowdTuning::MOVE_FORWARD_SPEED;
    movement->_moveHorizontalSpeed = CrowdTuning::MOVE_HORIZONTAL_SPEED;
    auto* brain = root->AddComponent<CharacterController>();
    // The level's theme track rides with the crowd: silent until the crowd starts running.
    root->AddComponent<BopkinAudio>();
    root->AddComponent<ThemeMusic>();
    brain->_timePerAttack = CrowdTuning::TIME_PER_ATTACK;
    brain->addingStickman = CrowdTuning::DEVELOPMENT_KEY_STICKMEN;
    ConfigureCrowdEffects(*root->AddComponent<CharacterEffectController>());

    GameObject* moveTarget = Child(world, *root, "StickmanMoveTarget", glm::vec3(0.0f));
    GameObject* group = Child(world, *root, "StickmanParent", glm::vec3(0.0f));
    // The main sphere rides with the group, so the crowd meets the gate it is steered into.
    group->SetLayer(GameConstants::PLAYER_MAIN_LAYER);
    group->SetTag(GameConstants::PLAYER_TAG);
    auto* mainCollider = group->AddComponent<engine::SphereCollider>();
    mainCollider->SetRadius(CrowdTuning::MAIN_COLLIDER_RADIUS);
    mainCollider->SetCenter({0.0f, CrowdTuning::MAIN_COLLIDER_RADIUS, 0.0f});
    mainCollider->SetTrigger(true);
    auto* visual = group->AddComponent<StickmanGroupVisual>();
    visual->_stickmanPrefab = CrowdTemplatePaths::PLAYER_STICKMAN;
    visual->_arrowPrefab = ArrowTemplatePaths::PLAYER_ARROW;
    visual->_isUsingPhysics = true;
    GameObject* cameraTarget = Child(world, *root, "CameraTarget", glm::vec3(0.0f));

    GameObject* label = Child(world, *group, "StickmanCount", {0.0f, CrowdTuning::LABEL_HEIGHT, 0.0f});
    label->SetLayer(0);
    auto* text = label->AddComponent<engine::ui::WorldText>();
    text->size = 0.9f;
    auto* indicator = label->AddComponent<StickmanNumberIndicator>();
    indicator->_stickmanNumberText = text;
    label->SetActive(false); // shown when the crowd starts running

    // The camera shots ride on the crowd: the menu shot until the level starts, then the running
    // shot, and the far shot while the crowd is large.
    GameObject* rig = Child(world, *root, "CameraRig", glm::vec3(0.0f));
    auto shot = [&](const char* name, const glm::vec3& offset, int priority) {
        GameObject* o = Child(world, *rig, name, glm::vec3(0.0f));
        auto* cam = o->AddComponent<engine::VirtualCamera>();
        cam->follow = cameraTarget;
        cam->followOffset = offset;
        cam->offsetInTargetSpace = true;
        cam->followDamping = CrowdTuning::CAMERA_DAMPING;
        cam->lookAt = cameraTarget;
        cam->lookAtOffset = CrowdTuning::CAMERA_LOOK_AHEAD;
        cam->priority = priority;
        return o;
    };
    GameObject* menuShot = shot("MenuCamera", CrowdTuning::MENU_CAMERA_OFFSET, 10);
    GameObject* gameplayShot = shot("GameplayCamera", CrowdTuning::GAMEPLAY_CAMERA_OFFSET, 10);
    GameObject* farShot = shot("FarCamera", CrowdTuning::FAR_CAMERA_OFFSET, 20);
    auto* cameras = rig->AddComponent<CameraController>();
    cameras->_menuCamera = menuShot;
    cameras->_gameplayCamera = gameplayShot;
    cameras->_gameplayCameras = {gameplayShot, farShot};
    auto* far = gameplayShot->AddComponent<GameplayCameraController>();
    far->farCamera = farShot;
    far->character = brain;

    movement->_stickmanMoveTarget = moveTarget;
    movement->_stickmanParent = group;
    movement->_cameraTarget = cameraTarget;
    brain->_collider = mainCollider;
    brain->_countStickman = label;
    return root;
}

} // namespace

void RegisterCrowdTemplates(engine::Resources& resources) {
    // The crowd spawns these: its growth and colour effects, its bodies' death effect, arrows.
    RegisterCrowdEffectTemplates(resources);
    RegisterArrowTemplates(resources);
    std::shared_ptr<engine::Material> material = BuildStickmanMaterial();
    resources.RegisterTemplate(CrowdTemplatePaths::PLAYER_STICKMAN,
                               [material](engine::Runtime& rt) { return BuildStickman(rt, material); });
    resources.RegisterTemplate(CrowdTemplatePaths::PLAYER_CROWD,
                               [](engine::Runtime& rt) { return BuildCrowd(rt); });
}

} // namespace game
