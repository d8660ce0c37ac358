#pragma once
// The screen stack's data for one engine instance: main screen, stack, per-scene data,
// the background load in progress and the change callbacks.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Coroutine.h"
#include "engine/core/AsyncOperation.h"
#include "game/scenes/SceneData.h"

namespace game {

class Controller;

/// Held by the persistent ManagerObject, so it lives exactly as long as the engine instance
/// whose screens it stacks (a test's fresh runtime starts with a fresh stack). Manager is
/// its only writer.
struct ManagerState {
    /// Colour of the dimming shield created behind an added screen.
    engine::Color shieldColor{0.0f, 0.0f, 0.0f, 0.45f};
    /// Seconds of real time of each half of the full-screen fade; 0 disables fading.
    float sceneFadeDuration = 0.15f;
    /// The scene loaded (or being loaded) alone.
    std::string m_MainSceneName;
    engine::Ref<Controller> m_MainController;
    /// The stack; the front is the top screen. Entries of unloaded scenes read absent and are
    /// dropped whenever the stack is read.
    std::list<engine::Ref<Controller>> m_ControllerList;
    /// Data of every scene being loaded or loaded, by scene name.
    std::map<std::string, std::shared_ptr<SceneData>> interSceneDatas;
    /// A background load of a main scene is in progress.
    bool loadingSceneAsync = false;
    std::shared_ptr<engine::AsyncOperation> loadSceneOperation;
    /// Background loads replaced by a later request before they activated. They activate
    /// with the next main-screen change: the engine completes background loads in request
    /// order, so one held forever would hold back every later one.
    std::vector<std::shared_ptr<engine::AsyncOperation>> supersededLoads;

    std::function<void(const std::string& sceneName)> onSceneLoadStart;
    std::function<void(Controller& controller)> onSceneLoaded;
    std::function<void(Controller& controller)> onSceneHidden;

    /// The fade sequence running now, stopped when another change starts.
    engine::CoroutineHandle fade;
    /// Id of the engine scene-loaded subscription.
    int sceneLoadedListener = 0;
};

} // namespace game
