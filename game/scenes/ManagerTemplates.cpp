/*
 * Builds the screen stack's two persistent objects in code and registers the builders under their
 * resource paths. The manager object gets a background camera, a disabled UI camera and one canvas
 * that holds two full-screen images, one to block input and one to fade. The builder stores them
 * in the manager's Ref fields, which is how ManagerObject's methods reach them. Registration has
 * to happen before either path is instantiated.
 */
#include "game/scenes/ManagerTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/Controller.h"
#include "game/scenes/Manager.h"
#include "game/scenes/ManagerObject.h"
#include "game/scenes/PersistentEventSystem.h"
#include "game/scenes/SceneTransitionShield.h"

namespace game {

namespace {

/// Above every stacked screen (each adds 10 to the order below it).
constexpr int MANAGER_CANVAS_ORDER = 30000;
/// Below any camera a screen brings, so such a camera always wins the view.
constexpr float BACKGROUND_CAMERA_DEPTH = -100.0f;

// Creates an image stretched over its parent that takes pointers even when its colour is fully
// transparent. It starts inactive, so it blocks nothing until its owner object is activated.
engine::ui::Image* FullScreenImage(engine::World& world, engine::GameObject* parent, const char* name,
                                   const engine::Color& color) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->GetTransform().SetParent(&parent->GetTransform(), false);
    go->SetLayer(Controller::UI_LAYER);
    go->AddComponent<engine::ui::RectTransform>()->StretchToParent(0.0f);
    auto* image = go->AddComponent<engine::ui::Image>();
    image->color = color;
    image->raycastTarget = true;
    go->SetActive(false);
    return image;
}

engine::GameObject* BuildManagerObject(engine::Runtime& runtime) {
    engine::World& world = runtime.GetWorld();
    engine::GameObject* root = world.CreateGameObject("ManagerObject");
    auto* manager = root->AddComponent<ManagerObject>();

    engine::GameObject* bg = world.CreateGameObject("BackgroundCamera");
    bg->GetTransform().SetParent(&root->GetTransform(), false);
    auto* bgCamera = bg->AddComponent<engine::Camera>();
    bgCamera->depth = BACKGROUND_CAMERA_DEPTH;
    // An empty mask selects no layer, so this camera contributes only its black background.
    bgCamera->cullingMask = 0;
    bgCamera->backgroundColor = engine::Color::Black();
    manager->m_BgCamera = bgCamera;

    engine::GameObject* uiCameraObject = world.CreateGameObject("UICamera");
    uiCameraObject->GetTransform().SetParent(&root->GetTransform(), false);
    auto* uiCamera = uiCameraObject->AddComponent<engine::Camera>();
    // A mask with the single bit of the UI layer set: were the layer 5, the value would be 32.
    uiCamera->cullingMask = 1u << Controller::UI_LAYER;
    uiCamera->SetEnabled(false); // canvases draw as overlays; this one is for conversions only
    manager->m_UiCamera = uiCamera;

    engine::GameObject* canvasObject = world.CreateGameObject("ManagerCanvas");
    canvasObject->GetTransform().SetParent(&root->GetTransform(), false);
    canvasObject->SetLayer(Controller::UI_LAYER);
    canvasObject->AddComponent<engine::ui::RectTransform>();
    // With screens starting at order 0 and the default step of 10, it would take 3000 steps to
    // reach 30000. A larger step set on the manager object lowers that number.
    canvasObject->AddComponent<engine::ui::Canvas>()->sortingOrder = MANAGER_CANVAS_ORDER;

    manager->m_Shield = FullScreenImage(world, canvasObject, "InputShield", engine::Color::Clear());
    engine::ui::Image* fade =
        FullScreenImage(world, canvasObject, "SceneTransitionShield", engine::Color::Clear());
    // The fade component sits on the same object as its image, so activating that object brings up
    // both.
    auto* transition = fade->Owner().AddComponent<SceneTransitionShield>();
    transition->image = fade;
    manager->sceneTransitionShield = transition;
    return root;
}

// The object needs no further setup here, since its component does the work in Awake.
engine::GameObject* BuildPersistentEventSystem(engine::Runtime& runtime) {
    engine::GameObject* go = runtime.GetWorld().CreateGameObject("PersistentEventSystem");
    go->AddComponent<PersistentEventSystem>();
    return go;
}

} // namespace

// Gives "ScenesManager/ManagerObject"; registration and lookup must both use this function so that
// the paths match.
std::string ManagerObjectTemplatePath() {
    return std::string(Manager::RESOURCE_PATH) + "/ManagerObject";
}

std::string PersistentEventSystemTemplatePath() {
    return std::string(Manager::RESOURCE_PATH) + "/PersistentEventSystem";
}

// Each path is tested by itself, so replacing one template still registers the other, and repeated
// calls change nothing.
void RegisterManagerTemplates(engine::Resources& resources) {
    if (!resources.HasTemplate(ManagerObjectTemplatePath()))
        resources.RegisterTemplate(ManagerObjectTemplatePath(), BuildManagerObject);
    if (!resources.HasTemplate(PersistentEventSystemTemplatePath()))
        resources.RegisterTemplate(PersistentEventSystemTemplatePath(), BuildPersistentEventSystem);
}

} // namespace game
