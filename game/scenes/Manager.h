#pragma once
// The screen stack: one main screen loaded alone, popups added over it, fades around every
// change of the main screen, input blocking and the back key.

#include <any>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Coroutine.h"
#include "engine/core/AsyncOperation.h"
#include "game/scenes/ManagerState.h"
#include "game/scenes/SceneData.h"

namespace engine {
class Runtime;
class Scene;
enum class LoadSceneMode;
} // namespace engine

namespace game {

class Controller;
class ManagerObject;

/// Static entry point of the screen stack, working on the live engine instance
/// (Runtime::Current()). Its data lives on the persistent ManagerObject, spawned at first
/// use, so each engine instance has its own stack. Screens are registered engine scenes
/// whose root carries a Controller. Every change made while one is under way waits for the
/// next frame's scene phase; a screen whose scene is not registered is refused with an error
/// and leaves the stack as it was. Main thread only.
class Manager {
public:
    /// Resource folder of the manager's own templates.
    static constexpr const char* RESOURCE_PATH = "ScenesManager";
    static constexpr float DEFAULT_SCENE_FADE_DURATION = 0.15f;
    /// Seconds of real time between two progress reports of a background load.
    static constexpr double PROGRESS_POLL_SECONDS = 0.02;

    // --- Settings and state ---------------------------------------------------------------
    static engine::Color ShieldColor();
    static void SetShieldColor(const engine::Color& color);
    /// Seconds of real time of each half of the fade; 0 disables fading.
    static float SceneFadeDuration();
    static void SetSceneFadeDuration(float seconds);
    /// The persistent manager object, spawned at first use; null only without an engine.
    static ManagerObject* Object();
    /// The manager object if it already exists (never spawns one).
    static ManagerObject* ExistingObject();
    static std::string MainSceneName();
    static Controller* MainController();
    /// The stack, top first (entries of unloaded scenes are dropped first).
    static std::list<engine::Ref<Controller>> ControllerList();
    static const std::map<std::string, std::shared_ptr<SceneData>>& InterSceneDatas();
    static bool LoadingSceneAsync();
    static std::shared_ptr<engine::AsyncOperation> LoadSceneOperation();
    static void SetOnSceneLoadStart(std::function<void(const std::string&)> callback);
    static void SetOnSceneLoaded(std::function<void(Controller&)> callback);
    static void SetOnSceneHidden(std::function<void(Controller&)> callback);

    // --- Operations -----------------------------------------------------------------------
    /// Replaces all screens by `sceneName` after a fade to black. False (error logged,
    /// nothing changed) when the scene is not registered.
    static bool Load(const std::string& sceneName, std::any data = {});
    /// The same, loading in the background first: progress is reported every 20 ms of real
    /// time until the load is ready, then after `minimumLoadTimeMilisec` more milliseconds
    /// `onSceneLoaded` runs, the view fades out and the prepared scene activates.
    static bool LoadAsync(const std::string& sceneName, std::any data = {},
                          std::function<void()> onSceneLoaded = {},
                          std::function<void(float)> onProgressUpdate = {}, int minimumLoadTimeMilisec = 0);
    /// Opens `sceneName` as a screen over the top one (set up in a later frame). False (error
    /// logged, nothing changed) when the scene is not registered. `data` reaches the screen's
    /// OnActive as it was passed: hand over an object by reference as its address
    /// (`Add("LoseScene", &rewardData)`, read back with `std::any_cast<RewardData*>`).
    static bool Add(const std::string& sceneName, std::any data = {}, std::function<void()> onShown = {},
                    std::function<void()> onHidden = {});
    /// Closes an added screen; the main screen is refused.
    static void Close(Controller& sender);
    static Controller* TopController();
    /// The top screen's canvas order, or 0.
    static int GetTopSceneSortOrder();

    // --- Called by controllers and the manager object --------------------------------------
    /// Registration, from every controller's creation step.
    static void OnSceneLoaded(Controller& sender);
    /// An added screen finished its show animation.
    static void OnShown(Controller& sender);
    /// An added screen finished its hide animation.
    static void OnHidden(Controller& sender);
    /// The back key went down while input is not blocked.
    static void OnKeyBack();

private:
    static ManagerState* State();
    static ManagerState* ExistingState();
    static std::shared_ptr<SceneData> RegisterSceneData(ManagerState& state, const std::string& sceneName,
                                                        std::any data, std::function<void()> onShown,
                                                        std::function<void()> onHidden,
                                                        engine::LoadSceneMode mode);
    static std::shared_ptr<SceneData> FetchOrCreate(ManagerState& state, const std::string& sceneName);
    static void PruneStack(ManagerState& state);
    static bool CheckRegistered(const std::string& sceneName, const char* operation);
    /// Starts the fade to black; false when fading is off (the caller goes on at once).
    static bool FadeOut(std::function<void()> onFadedOut);
    static void FadedOut();
    static void FadeIn();
    static void OnEngineSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    static engine::Coroutine LoadAsyncSequence(std::string sceneName,
                                               std::shared_ptr<engine::AsyncOperation> load,
                                               std::function<void()> onSceneLoaded,
                                               std::function<void(float)> onProgressUpdate,
                                               int minimumLoadTimeMilisec);
};

} // namespace game
