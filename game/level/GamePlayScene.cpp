/*
 * Assembles the world that one level is played in and hands its parts to the session controller.
 * Registration stores a callback; when the screen is built, that callback first creates the
 * economy, input, level maker, camera and crowd, then runs the optional overlay, which can
 * therefore rely on those parts. Nothing is played here: the road is laid only when the controller
 * is activated and calls the level maker it was given.
 */
#include "game/level/GamePlayScene.h"

#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/audio/ChangeThemeCamera.h"
#include "game/level/AdaptivePhysics.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/InputManager.h"
#include "game/level/LevelMaker.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/PlayerData.h"
#include "game/scenes/ScreenBuilder.h"

namespace game {

namespace {

engine::GameObject* Child(engine::World& world, engine::GameObject* parent, const char* name) {
    engine::GameObject* o = world.CreateGameObject(name);
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    return o;
}

void BuildGamePlayScene(ScreenParts<PlaySceneController>& s) {
    engine::Runtime& rt = s.controller->GetRuntime();
    engine::World& world = rt.GetWorld();
    PlaySceneController* session = s.controller;

    // The economy first: its Awake loads the saved upgrades before anything reads them.
    engine::Resources& resources = rt.GetResources();
    // Stays null when the template is absent, when instantiating it fails, or when the copy
    // carries no PlayerData; the fallback below handles the three cases alike.
    PlayerData* playerData = nullptr;
    if (resources.HasTemplate(PLAYER_DATA_TEMPLATE))
        if (engine::GameObject* economy =
                resources.Instantiate(PLAYER_DATA_TEMPLATE, &s.root->GetTransform()))
            playerData = economy->GetComponent<PlayerData>();
    if (playerData == nullptr) {
        engine::Log::Error(std::string("GamePlayScene: template '") + PLAYER_DATA_TEMPLATE +
                           "' gives no PlayerData; the crowd colours are missing");
        // A bare component keeps the session's reference non-null.
        playerData = Child(world, s.root, "PlayerData")->AddComponent<PlayerData>();
    }
    session->_playerData = playerData;
    session->_inputManager = Child(world, s.root, "InputManager")->AddComponent<InputManager>();
    // The physics step follows the frame rate, so a slow phone keeps the crowd affordable.
    Child(world, s.root, "AdaptivePhysics")->AddComponent<AdaptivePhysics>();
    // The level is built at the scene root, as the road and its objects belong to the scene.
    session->_levelMaker = world.CreateGameObject("LevelMaker")->AddComponent<LevelMaker>();

    engine::GameObject* cameraObject = world.CreateGameObject("Main Camera");
    cameraObject->GetTransform().SetPosition({0.0f, 12.0f, -12.0f});
    // From 12 up and 12 behind the origin to a point 8 ahead: 12 down over 20 forward, a pitch of
    // about 31 degrees.
    cameraObject->GetTransform().LookAt({0.0f, 0.0f, 8.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->depth = 0.0f;
    cameraObject->AddComponent<engine::CameraBrain>();
    // A black gate turns the sky to the horror colour.
    cameraObject->AddComponent<ChangeThemeCamera>()->m_Camera = camera;
    session->m_Camera = camera;

    if (resources.HasTemplate(PLAYER_CROWD_TEMPLATE)) {
        // Created without a parent, unlike the economy. If there is no crowd, the session's
        // reference stays unset and its users must check for null.
        engine::GameObject* crowd = resources.Instantiate(PLAYER_CROWD_TEMPLATE);
        if (crowd != nullptr)
            session->_characterController = crowd->GetComponent<IPlayerCrowd>();
    }
}

} // namespace

void RegisterGamePlayScene(engine::Runtime& runtime, PlaySceneOverlayBuilder overlay) {
    // The overlay is captured by value because the callback runs after this function has returned.
    // An empty overlay is tested before use, since calling an empty std::function throws.
    RegisterScreen<PlaySceneController>(runtime, PlaySceneController::GAMEPLAY_SCENE,
                                        [overlay](ScreenParts<PlaySceneController>& s) {
                                            BuildGamePlayScene(s);
                                            if (overlay)
                                                overlay(s);
                                        });
}

} // namespace game
