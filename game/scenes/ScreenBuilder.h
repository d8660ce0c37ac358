#pragma once
// Registers a screen scene in one call: a root object carrying the screen's controller and
// one full-screen canvas the builder fills with widgets.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/Controller.h"

namespace game {

/// What a screen's fill function receives. The canvas keeps sort order 0, so the stack gives
/// it the screen's place (0 for a main screen, 10, 20, ... for popups).
template <class T>
struct ScreenParts {
    engine::GameObject* root = nullptr;
    T* controller = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    /// On the canvas object, for the screen's show / hide fade.
    engine::ui::CanvasGroup* group = nullptr;
};

/// Registers the scene `sceneName`, whose builder makes the root object `sceneName` with a
/// T, a child "Canvas" (rect transform, canvas, canvas group) listed as the controller's
/// canvas, and then calls `fill`. The controller registers with the stack once the builder
/// has finished, so fill may set every field it reads. T::SceneName() must be `sceneName`
/// (a mismatch is logged when the scene is built).
///   RegisterScreen<LoseController>(rt, "LoseScene", [](ScreenParts<LoseController>& s) {...});
template <class T>
void RegisterScreen(engine::Runtime& runtime, const std::string& sceneName,
                    std::function<void(ScreenParts<T>&)> fill = {}) {
    runtime.Scenes().RegisterScene(sceneName, [sceneName, fill](engine::Runtime& rt, engine::Scene&) {
        engine::World& world = rt.GetWorld();
        ScreenParts<T> parts;
        engine::GameObject* root = world.CreateGameObject(sceneName);
        parts.root = root;
        parts.controller = root->AddComponent<T>();
        engine::GameObject* canvasObject = world.CreateGameObject("Canvas");
        canvasObject->GetTransform().SetParent(&root->GetTransform(), false);
        canvasObject->SetLayer(Controller::UI_LAYER);
        canvasObject->AddComponent<engine::ui::RectTransform>();
        parts.canvas = canvasObject->AddComponent<engine::ui::Canvas>();
        parts.group = canvasObject->AddComponent<engine::ui::CanvasGroup>();
        parts.controller->SetCanvas(parts.canvas);
        if (fill)
            fill(parts);
        if (parts.controller->SceneName() != sceneName)
            engine::Log::Error("Screen scene '" + sceneName + "' carries a controller named '" +
                               parts.controller->SceneName() + "'");
    });
}

} // namespace game
