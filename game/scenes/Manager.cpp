/*
 * Keeps the open screens as a stack with the newest at the front. Load and LoadAsync replace the
 * whole stack behind a fade, Add puts a screen on top and Close takes one off. What an opener
 * passes is parked in interSceneDatas under the scene's name before the load starts, and
 * OnSceneLoaded hands it over when the new controller registers. The state sits in a ManagerObject
 * that outlives scene changes: operations create it on first use, plain queries do not.
 */
#include "game/scenes/Manager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/core/RuntimeInstance.h"
#include "game/scenes/ActivateManagerCameraOnDestroy.h"
#include "game/scenes/Controller.h"
#include "game/scenes/ManagerObject.h"
#include "game/scenes/ManagerTemplates.h"

namespace game {

namespace {

/// Read-only answers while no engine runs.
const std::map<std::string, std::shared_ptr<SceneData>> NO_SCENE_DATAS;

// Both parameters are taken by value because they must live in the coroutine across the wait.
// Stopping the coroutine during the wait means `then` does not run.
engine::Coroutine WaitRealtimeThen(double seconds, std::function<void()> then) {
    co_await engine::WaitForSecondsRealtime(seconds);
    then();
}

} // namespace

// --- First use -------------------------------------------------------------------------------

ManagerObject* Manager::ExistingObject() {
    return RuntimeInstance<ManagerObject>::Get();
}

// Returns the one manager object, building it on first use; null when no engine is running. The
// templates are registered before Instantiate because the object is made from one of them.
ManagerObject* Manager::Object() {
    if (ManagerObject* existing = ExistingObject())
        return existing;
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr) {
        engine::Log::Error("The scenes manager was used while no engine is running");
        return nullptr;
    }
    runtime->GetTime().SetTargetFrameRate(60);
    RegisterManagerTemplates(runtime->GetResources());
    engine::GameObject* root = runtime->GetResources().Instantiate(ManagerObjectTemplatePath());
    ManagerObject* object = root != nullptr ? root->GetComponent<ManagerObject>() : nullptr;
    if (object == nullptr) {
        // A replaced template without the component: carry on with a bare manager object.
        engine::Log::Error("Template '" + ManagerObjectTemplatePath() + "' has no ManagerObject");
        // Two cases arrive here: no object was made at all, or one was made without the component,
        // which is then added to that same object.
        if (root == nullptr)
            root = runtime->GetWorld().CreateGameObject("ManagerObject");
        object = root->AddComponent<ManagerObject>();
    }
    // Right away rather than in Awake, which waits while a scene is being built.
    runtime->Scenes().DontDestroyOnLoad(root);
    // From here on ExistingObject finds it, so a nested call to Object returns this one instead of
    // building a second.
    RuntimeInstance<ManagerObject>::Set(object);
    ManagerState& state = object->Stack();
    // Hears of every scene load in the engine, including scenes that bring no controller and so
    // would not report themselves.
    state.sceneLoadedListener = runtime->Scenes().AddSceneLoaded(
        [](engine::Scene& scene, engine::LoadSceneMode mode) { OnEngineSceneLoaded(scene, mode); });
    return object;
}

ManagerState* Manager::State() {
    ManagerObject* object = Object();
    return object != nullptr ? &object->Stack() : nullptr;
}

// For queries: null until the manager object exists, and the callers then answer with defaults.
ManagerState* Manager::ExistingState() {
    ManagerObject* object = ExistingObject();
    return object != nullptr ? &object->Stack() : nullptr;
}

// --- Settings and state ------------------------------------------------------------------------

engine::Color Manager::ShieldColor() {
    ManagerState* s = ExistingState();
    return s != nullptr ? s->shieldColor : ManagerState{}.shieldColor;
}

void Manager::SetShieldColor(const engine::Color& color) {
    if (ManagerState* s = State())
        s->shieldColor = color;
}

float Manager::SceneFadeDuration() {
    ManagerState* s = ExistingState();
    return s != nullptr ? s->sceneFadeDuration : DEFAULT_SCENE_FADE_DURATION;
}

void Manager::SetSceneFadeDuration(float seconds) {
    // Negative durations become 0, which FadeOut and FadeIn treat as no fade at all.
    if (ManagerState* s = State())
        s->sceneFadeDuration = std::max(0.0f, seconds);
}

std::string Manager::MainSceneName() {
    ManagerState* s = ExistingState();
    return s != nullptr ? s->m_MainSceneName : std::string();
}

Controller* Manager::MainController() {
    ManagerState* s = ExistingState();
    return s != nullptr ? s->m_MainController.Get() : nullptr;
}

std::list<engine::Ref<Controller>> Manager::ControllerList() {
    ManagerState* s = ExistingState();
    if (s == nullptr)
        return {};
    // Screens destroyed without a Close leave empty references behind; they are dropped before the
    // list is copied out.
    PruneStack(*s);
    return s->m_ControllerList;
}

// Hands out the live map, not a copy, so later loads and closes change what the caller sees.
const std::map<std::string, std::shared_ptr<SceneData>>& Manager::InterSceneDatas() {
    ManagerState* s = ExistingState();
    return s != nullptr ? s->interSceneDatas : NO_SCENE_DATAS;
}

bool Manager::LoadingSceneAsync() {
    ManagerState* s = ExistingState();
    return s != nullptr && s->loadingSceneAsync;
}

std::shared_ptr<engine::AsyncOperation> Manager::LoadSceneOperation() {
    ManagerState* s = ExistingState();
    return s != nullptr ? s->loadSceneOperation : nullptr;
}

void Manager::SetOnSceneLoadStart(std::function<void(const std::string&)> callback) {
    if (ManagerState* s = State())
        s->onSceneLoadStart = std::move(callback);
}

void Manager::SetOnSceneLoaded(std::function<void(Controller&)> callback) {
    if (ManagerState* s = State())
        s->onSceneLoaded = std::move(callback);
}

void Manager::SetOnSceneHidden(std::function<void(Controller&)> callback) {
    if (ManagerState* s = State())
        s->onSceneHidden = std::move(callback);
}

// --- Helpers -----------------------------------------------------------------------------------

void Manager::PruneStack(ManagerState& state) {
    state.m_ControllerList.remove_if([](const engine::Ref<Controller>& c) { return !c; });
}

// Checked before an operation touches any state, so a wrong scene name leaves the current screens
// and their data as they were.
bool Manager::CheckRegistered(const std::string& sceneName, const char* operation) {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr) {
        engine::Log::Error(std::string("Scenes manager: ") + operation + " '" + sceneName +
                           "' while no engine is running");
        return false;
    }
    if (!runtime->Scenes().IsRegistered(sceneName)) {
        engine::Log::Error(std::string("Scenes manager: cannot ") + operation + " '" + sceneName +
                           "': no scene is registered under that name");
        return false;
    }
    return true;
}

std::shared_ptr<SceneData> Manager::RegisterSceneData(ManagerState& state, const std::string& sceneName,
                                                      std::any data, std::function<void()> onShown,
                                                      std::function<void()> onHidden,
                                                      engine::LoadSceneMode mode) {
    // Only a warning: the new entry replaces the old one in the map. A screen that has already
    // registered keeps its own entry through sceneData.
    if (state.interSceneDatas.count(sceneName) != 0)
        engine::Log::Warning(
            "A scene data for scene '" + sceneName +
            "' already exist. This might lead to errors. Did you load 1 scene multiple times?");
    auto entry = std::make_shared<SceneData>();
    entry->data = std::move(data);
    entry->onShown = std::move(onShown);
    entry->onHidden = std::move(onHidden);
    entry->loadSceneMode = mode;
    state.interSceneDatas[sceneName] = entry;
    return entry;
}

// A scene loaded without going through this class has no entry yet and gets a fresh one, so the
// callers need no null check.
std::shared_ptr<SceneData> Manager::FetchOrCreate(ManagerState& state, const std::string& sceneName) {
    auto it = state.interSceneDatas.find(sceneName);
    if (it != state.interSceneDatas.end())
        return it->second;
    auto entry = std::make_shared<SceneData>();
    state.interSceneDatas[sceneName] = entry;
    return entry;
}

// --- Fades -------------------------------------------------------------------------------------

bool Manager::FadeOut(std::function<void()> onFadedOut) {
    ManagerObject* object = Object();
    ManagerState& state = object->Stack();
    // Also cancels the pending callback of an earlier fade, so two quick loads run FadedOut once,
    // for the later one.
    object->StopCoroutine(state.fade);
    // The blocker goes up even without a fade: input stays blocked until the new main
    // screen is set up.
    object->SetBlockerShown(true);
    // False tells the caller to go on by itself: Load and LoadAsyncSequence then call FadedOut
    // directly. True means `onFadedOut` follows after the wait.
    if (state.sceneFadeDuration <= 0.0f)
        return false;
    if (SceneTransitionShield* shield = object->sceneTransitionShield.Get())
        shield->FadeOut(state.sceneFadeDuration);
    object->m_State = ManagerObject::State::SHIELD_FADE_OUT;
    state.fade = object->StartCoroutine(WaitRealtimeThen(state.sceneFadeDuration, std::move(onFadedOut)));
    return true;
}

// The middle of a main screen change, with the old screen covered: tells the old main screen it is
// hidden, then lets the new scene in.
void Manager::FadedOut() {
    ManagerObject* object = Object();
    ManagerState& state = object->Stack();
    object->m_State = ManagerObject::State::SCENE_LOADING;
    if (Controller* main = state.m_MainController.Get())
        main->OnHidden();
    // These loads were told not to activate and nothing else would release them. They go first,
    // ahead of the scene that is wanted.
    for (const auto& superseded : state.supersededLoads)
        superseded->SetAllowSceneActivation(true);
    state.supersededLoads.clear();
    // The scene was loaded in the background and waits only for permission. After a plain Load the
    // flag is false, and the scene is loaded by name below.
    if (state.loadingSceneAsync && state.loadSceneOperation) {
        state.loadSceneOperation->SetAllowSceneActivation(true);
        state.loadingSceneAsync = false;
        return;
    }
    object->GetRuntime().Scenes().LoadScene(state.m_MainSceneName, engine::LoadSceneMode::Single);
}

// Uncovers the new main screen. The blocker comes down and OnShown is called only when the fade
// has ended, or at once when the duration is 0.
void Manager::FadeIn() {
    ManagerObject* object = Object();
    ManagerState& state = object->Stack();
    object->StopCoroutine(state.fade);
    const auto finish = [] {
        // Looked up again because this may run after the wait, when the manager object could be
        // gone.
        ManagerObject* o = ExistingObject();
        if (o == nullptr)
            return;
        o->m_State = ManagerObject::State::SHIELD_OFF;
        o->SetBlockerShown(false);
        if (Controller* main = o->Stack().m_MainController.Get())
            main->OnShown();
    };
    if (state.sceneFadeDuration <= 0.0f) {
        if (SceneTransitionShield* shield = object->sceneTransitionShield.Get())
            shield->HideNow();
        finish();
        return;
    }
    // FadeOut has normally raised it already, but the first screen can arrive without any FadeOut
    // before it.
    object->SetBlockerShown(true);
    if (SceneTransitionShield* shield = object->sceneTransitionShield.Get())
        shield->FadeIn(state.sceneFadeDuration);
    object->m_State = ManagerObject::State::SHIELD_FADE_IN;
    state.fade = object->StartCoroutine(WaitRealtimeThen(state.sceneFadeDuration, finish));
}

// --- Operations --------------------------------------------------------------------------------

bool Manager::Load(const std::string& sceneName, std::any data) {
    if (!CheckRegistered(sceneName, "load"))
        return false;
    ManagerState& state = *State();
    // An unfinished background load is set aside for FadedOut to release. Clearing the handle also
    // makes its LoadAsyncSequence see that it was superseded and stop.
    if (state.loadingSceneAsync && state.loadSceneOperation && !state.loadSceneOperation->IsDone()) {
        state.supersededLoads.push_back(state.loadSceneOperation);
        state.loadSceneOperation.reset();
    }
    state.loadingSceneAsync = false;
    // The new main screen replaces every other, so their entries go too. This also keeps a reload
    // of the same scene from triggering the duplicate warning.
    state.interSceneDatas.clear();
    RegisterSceneData(state, sceneName, std::move(data), {}, {}, engine::LoadSceneMode::Single);
    state.m_MainSceneName = sceneName;
    // The order matters: the start callback runs after the blocker is up and before FadedOut loads
    // anything, with or without a fade.
    const bool fading = FadeOut(FadedOut);
    if (state.onSceneLoadStart)
        state.onSceneLoadStart(sceneName);
    if (!fading)
        FadedOut();
    return true;
}

// Loads a main screen while the current one stays visible. The fade starts only when the load is
// ready, in LoadAsyncSequence; false means the name was refused and nothing was started.
bool Manager::LoadAsync(const std::string& sceneName, std::any data, std::function<void()> onSceneLoaded,
                        std::function<void(float)> onProgressUpdate, int minimumLoadTimeMilisec) {
    if (!CheckRegistered(sceneName, "load"))
        return false;
    ManagerObject* object = Object();
    ManagerState& state = object->Stack();
    if (state.loadingSceneAsync) {
        engine::Log::Exception("Loading multiple scenes async at the same time is not supported.");
        // The earlier load is not cancelled: it joins the superseded ones, and its sequence ends
        // once the handle below changes.
        if (state.loadSceneOperation && !state.loadSceneOperation->IsDone())
            state.supersededLoads.push_back(state.loadSceneOperation);
    }
    state.loadingSceneAsync = true;
    state.interSceneDatas.clear();
    RegisterSceneData(state, sceneName, std::move(data), {}, {}, engine::LoadSceneMode::Single);
    if (state.onSceneLoadStart)
        state.onSceneLoadStart(sceneName);
    state.loadSceneOperation =
        object->GetRuntime().Scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    // Keeps the scene from replacing the current one by itself; FadedOut gives permission once the
    // screen is covered.
    state.loadSceneOperation->SetAllowSceneActivation(false);
    object->StartCoroutine(LoadAsyncSequence(sceneName, state.loadSceneOperation, std::move(onSceneLoaded),
                                             std::move(onProgressUpdate), minimumLoadTimeMilisec));
    return true;
}

// Polls the load until it is ready, waits the extra time, reports and then starts the fade. The
// parameters are copies because the sequence outlives the call that started it.
engine::Coroutine Manager::LoadAsyncSequence(std::string sceneName,
                                             std::shared_ptr<engine::AsyncOperation> load,
                                             std::function<void()> onSceneLoaded,
                                             std::function<void(float)> onProgressUpdate,
                                             int minimumLoadTimeMilisec) {
    // After every wait: a later background load takes over the manager's single load
    // handle, and this one's sequence ends quietly (its scene activates with the later one).
    const auto superseded = [&load] {
        ManagerState* state = ExistingState();
        return state == nullptr || state->loadSceneOperation != load;
    };
    // The progress callback sees values below 0.9 only; a caller that wants a final value sends it
    // from `onSceneLoaded`, as the level change does with 1.0.
    while (load->Progress() < 0.9f) {
        if (onProgressUpdate)
            onProgressUpdate(load->Progress());
        co_await engine::WaitForSecondsRealtime(PROGRESS_POLL_SECONDS);
        if (superseded())
            co_return;
    }
    if (minimumLoadTimeMilisec > 0) {
        // Counted from the moment the load is ready, so it adds to the loading time. Dividing by
        // 1000.0 keeps fractions: 1500 gives 1.5 seconds.
        co_await engine::WaitForSecondsRealtime(minimumLoadTimeMilisec / 1000.0);
        if (superseded())
            co_return;
    }
    if (onSceneLoaded)
        onSceneLoaded();
    // Checked once more because the callback itself may have started another load.
    if (superseded())
        co_return;
    // Set this late so that the screen shown during the load stays the main one until now. The
    // state exists here, since superseded() answers true without it.
    ExistingState()->m_MainSceneName = sceneName;
    if (!FadeOut(FadedOut))
        FadedOut();
}

// Opens a screen on top of the current ones. `onShown` and `onHidden` are stored with its data and
// called from Manager::OnShown and Manager::OnHidden.
bool Manager::Add(const std::string& sceneName, std::any data, std::function<void()> onShown,
                  std::function<void()> onHidden) {
    if (!CheckRegistered(sceneName, "add"))
        return false;
    ManagerObject* object = Object();
    ManagerState& state = object->Stack();
    // Taken off by OnShown when the new screen has appeared, or by OnEngineSceneLoaded when the
    // scene turns out to have no controller.
    object->ShieldOn();
    auto entry = RegisterSceneData(state, sceneName, std::move(data), std::move(onShown), std::move(onHidden),
                                   engine::LoadSceneMode::Additive);
    // One step above the present top: with a step of 10 and a top at 20 the new screen gets 30. It
    // is set before the load because registration reads it.
    entry->canvasSortOrder = GetTopSceneSortOrder() + object->LayerSortOrderAddedEachCanvas();
    object->GetRuntime().Scenes().LoadScene(sceneName, engine::LoadSceneMode::Additive);
    return true;
}

// Takes an added screen off the stack and starts its hiding; the unload follows in OnHidden, after
// the hide animation. The main screen is refused and can only be replaced by a load.
void Manager::Close(Controller& sender) {
    ManagerObject* object = Object();
    if (object == nullptr)
        return;
    ManagerState& state = object->Stack();
    if (state.m_MainController.Get() == &sender) {
        engine::Log::Warning("Only added scene can be closed.");
        return;
    }
    PruneStack(state);
    auto it = std::find_if(state.m_ControllerList.begin(), state.m_ControllerList.end(),
                           [&sender](const engine::Ref<Controller>& c) { return c.Get() == &sender; });
    if (it == state.m_ControllerList.end()) {
        // A second close of the same screen (a double tap) must not unload it twice.
        engine::Log::Warning("Scenes manager: '" + sender.SceneName() + "' is not open and cannot be closed");
        return;
    }
    // Removed before Hide, so a second Close finds nothing and the screen below already counts as
    // the top while the animation plays.
    state.m_ControllerList.erase(it);
    object->ShieldOn();
    sender.Hide();
}

// The front of the list is the newest screen, since registration inserts there.
Controller* Manager::TopController() {
    ManagerState* s = ExistingState();
    if (s == nullptr)
        return nullptr;
    PruneStack(*s);
    return s->m_ControllerList.empty() ? nullptr : s->m_ControllerList.front().Get();
}

// An empty stack, or a top screen without data, counts as order 0, so a screen added then gets
// exactly one step.
int Manager::GetTopSceneSortOrder() {
    Controller* top = TopController();
    return top != nullptr && top->sceneData ? top->sceneData->canvasSortOrder : 0;
}

// --- Registration and screen events --------------------------------------------------------------

void Manager::OnSceneLoaded(Controller& sender) {
    ManagerObject* object = Object();
    if (object == nullptr)
        return;
    ManagerState& state = object->Stack();
    const std::string name = sender.SceneName();
    // The entry the opener stored, or a fresh one if the scene was not opened through the manager.
    std::shared_ptr<SceneData> entry = FetchOrCreate(state, name);
    // An added copy of the main scene stays an added screen, so it can be closed.
    if ((state.m_MainSceneName.empty() || state.m_MainSceneName == name) &&
        entry->loadSceneMode == engine::LoadSceneMode::Single)
        state.m_MainController = &sender;
    PruneStack(state);
    // The old screens may not be destroyed yet, so pruning alone would leave them under the new
    // one.
    if (entry->loadSceneMode == engine::LoadSceneMode::Single)
        state.m_ControllerList.clear();
    // Must come before OnActive: a controller may close itself there, as LoadingController does,
    // and Close only accepts screens that are on the stack.
    state.m_ControllerList.emplace_front(&sender);
    sender.sceneData = entry;
    sender.SetupCanvas(entry->canvasSortOrder);
    sender.CreateShield();
    sender.OnActive(entry->data);
    // OnActive may have closed or destroyed its own screen.
    const bool stillOpen =
        std::any_of(state.m_ControllerList.begin(), state.m_ControllerList.end(),
                    [&sender](const engine::Ref<Controller>& c) { return c.Get() == &sender; });
    // A screen that closed itself is already hiding, so it must neither be shown nor faded in.
    if (sender.IsDestroyed() || !stillOpen)
        return;
    // With others below, this is an added screen: it plays its own animation and reports back
    // through OnShown. Alone on the stack it is the main screen and appears through the fade.
    if (state.m_ControllerList.size() > 1) {
        sender.Show();
        return;
    }
    // The screen brings its own camera, so the manager's background camera is switched off. The
    // check keeps a camera object from getting the component twice.
    if (engine::Camera* camera = sender.m_Camera.Get()) {
        object->ToggleBackgroundCamera(false);
        if (camera->Owner().GetComponent<ActivateManagerCameraOnDestroy>() == nullptr)
            camera->Owner().AddComponent<ActivateManagerCameraOnDestroy>();
    }
    // The only open screen is the main one, even if its name or load mode did not match above.
    state.m_MainController = &sender;
    FadeIn();
    // Runs for main screens only, and with a fade it comes while the fade-in is still playing.
    if (state.onSceneLoaded)
        state.onSceneLoaded(sender);
}

// Called when an added screen's show animation is over. The controller hears first, then its
// opener, and the shield that Add put up goes last.
void Manager::OnShown(Controller& sender) {
    sender.OnShown();
    if (sender.sceneData && sender.sceneData->onShown)
        sender.sceneData->onShown();
    if (ManagerObject* object = ExistingObject())
        object->ShieldOff();
}

// Called when a closed screen's hide animation is over: drops its entry, tells everyone concerned,
// unloads the scene and gives the focus back to the screen below.
void Manager::OnHidden(Controller& sender) {
    ManagerObject* object = ExistingObject();
    if (object == nullptr)
        return;
    ManagerState& state = object->Stack();
    const std::string name = sender.SceneName();
    std::shared_ptr<SceneData> entry = sender.sceneData;
    auto it = state.interSceneDatas.find(name);
    // The same scene may have been opened again meanwhile; its newer entry under this name must
    // stay, so only this screen's own entry is erased.
    if (it != state.interSceneDatas.end() && (!entry || it->second == entry))
        state.interSceneDatas.erase(it);
    sender.OnHidden();
    if (entry && entry->onHidden)
        entry->onHidden();
    if (state.onSceneHidden)
        state.onSceneHidden(sender);
    engine::SceneManager& scenes = object->GetRuntime().Scenes();
    int handle = entry ? entry->scene : 0;
    // If the stored handle names no live scene, the scene that owns the controller is unloaded
    // instead.
    if (scenes.GetScene(handle) == nullptr && sender.Owner().GetScene() != nullptr)
        handle = sender.Owner().GetScene()->Handle();
    if (scenes.GetScene(handle) != nullptr)
        scenes.UnloadSceneAsync(handle);
    // Close has already removed the sender, so this is the screen that was beneath it.
    if (Controller* top = TopController())
        top->OnReFocus();
    // Pairs with the ShieldOn in Close.
    object->ShieldOff();
}

// Only the top screen hears the key; with an empty stack nothing happens.
void Manager::OnKeyBack() {
    if (Controller* top = TopController())
        top->OnKeyBack();
}

// Runs after each scene load in the engine. It records the scene's handle, adopts the first scene
// as the main one, and recovers when an opened scene has no controller.
void Manager::OnEngineSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode) {
    ManagerObject* object = ExistingObject();
    if (object == nullptr)
        return;
    ManagerState& state = object->Stack();
    std::shared_ptr<SceneData> entry = FetchOrCreate(state, scene.Name());
    // OnHidden later unloads the scene by this handle.
    entry->scene = scene.Handle();
    if (state.m_MainSceneName.empty()) {
        // The very first scene of the process, loaded before anyone asked the manager.
        state.m_MainSceneName = scene.Name();
        // The first root object that carries a controller is taken.
        for (engine::GameObject* root : object->GetRuntime().GetWorld().RootsOf(&scene))
            if (Controller* controller = root->GetComponent<Controller>()) {
                state.m_MainController = controller;
                break;
            }
        return;
    }
    // Empty references must be gone first, since the loop below dereferences each one.
    PruneStack(state);
    for (const auto& c : state.m_ControllerList)
        if (c->Owner().GetScene() == &scene)
            return; // its controller has registered
    // A scene opened as a screen that brought no controller would leave input blocked.
    if (mode == engine::LoadSceneMode::Additive && entry->loadSceneMode == engine::LoadSceneMode::Additive) {
        // Undoes what Add did: the entry is dropped, the scene unloaded and the shield taken off,
        // since no controller will ever report OnShown.
        engine::Log::Error("Scene '" + scene.Name() +
                           "' was added as a screen but has no Controller; closing it");
        state.interSceneDatas.erase(scene.Name());
        object->GetRuntime().Scenes().UnloadSceneAsync(scene.Handle());
        object->ShieldOff();
    } else if (mode == engine::LoadSceneMode::Single && scene.Name() == state.m_MainSceneName &&
               object->m_State == ManagerObject::State::SCENE_LOADING) {
        // Reached only during a change that FadedOut started. FadeIn normally follows from a
        // controller's registration, so it is called here to lift the blocker; with the main
        // controller reset, no OnShown is sent.
        engine::Log::Error("Scene '" + scene.Name() +
                           "' was loaded as the main screen but has no Controller");
        state.m_ControllerList.clear();
        state.m_MainController.Reset();
        FadeIn();
    }
}

} // namespace game
