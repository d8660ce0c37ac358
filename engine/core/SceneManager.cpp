/*
 * Queues scene loads and unloads and applies them at one point of the frame. The request methods
 * only append to _pending; ProcessPending, which Runtime::Frame calls near the start of an
 * unpaused frame, hands each due entry to Build or Unload. Build sets _building while a registered
 * builder runs, and SceneForNewObjects reads it to place new objects. One persistent scene is kept
 * apart: LoadedScenes leaves it out, so a Single load does not unload it.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime) : _runtime(runtime) {
    auto persistent = std::make_unique<Scene>(_nextHandle++, "DontDestroyOnLoad");
    persistent->_loaded = true;
    persistent->_persistent = true;
    _persistent = persistent.get();
    _scenes[persistent->Handle()] = std::move(persistent);
    // Like any engine, start with an empty active scene so that objects always have one.
    auto initial = std::make_unique<Scene>(_nextHandle++, "Untitled");
    initial->_loaded = true;
    _activeHandle = initial->Handle();
    _scenes[initial->Handle()] = std::move(initial);
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    _builders[name] = std::move(builder);
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return false;
    }
    // The request carries an operation that no caller receives, because Build finishes p.op
    // without a null check.
    _pending.push_back({Pending::Load, name, mode, 0, std::make_shared<AsyncOperation>(), false, 0});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back({Pending::Load, name, mode, 0, op, true, _backgroundFrames});
    return op;
}

// Nothing is destroyed here; the scene stays until ProcessPending runs. A second request for the
// same scene finds no such handle by then and merely finishes its operation.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int sceneHandle) {
    Scene* scene = GetScene(sceneHandle);
    if (scene == nullptr || scene->IsPersistent()) {
        Log::Error("Unloading an invalid scene");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back({Pending::Unload, scene->Name(), LoadSceneMode::Additive, sceneHandle, op, true, 1});
    return op;
}

Scene* SceneManager::GetActiveScene() const {
    return GetScene(_activeHandle);
}

bool SceneManager::SetActiveScene(int sceneHandle) {
    Scene* s = GetScene(sceneHandle);
    if (s == nullptr || s->IsPersistent())
        return false;
    _activeHandle = sceneHandle;
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& [h, s] : _scenes)
        if (s->Name() == name && !s->IsPersistent())
            return s.get();
    return nullptr;
}

Scene* SceneManager::GetScene(int sceneHandle) const {
    auto it = _scenes.find(sceneHandle);
    return it == _scenes.end() ? nullptr : it->second.get();
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& [h, s] : _scenes)
        if (!s->IsPersistent())
            out.push_back(s.get());
    return out;
}

// The scene being built comes first, so objects of an additive scene land in it although another
// scene is active. The persistent scene serves only when there is no active one.
Scene* SceneManager::SceneForNewObjects() {
    if (_building != nullptr)
        return _building;
    Scene* active = GetActiveScene();
    return active != nullptr ? active : _persistent;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr)
        return;
    object->GetTransform().SetParent(nullptr, true);
    object->_scene = _persistent;
}

int SceneManager::AddSceneLoaded(LoadedCallback callback) {
    int id = _nextCallbackId++;
    _loadedCallbacks.emplace_back(id, std::move(callback));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    std::erase_if(_loadedCallbacks, [id](const auto& p) { return p.first == id; });
}

// Destroys the objects while their Scene still exists, then frees it: pointers to the scene dangle
// after the erase, whereas its handle just finds nothing. If it was active, the first scene left
// in the list takes over.
void SceneManager::Unload(int sceneHandle) {
    Scene* scene = GetScene(sceneHandle);
    if (scene == nullptr)
        return;
    _runtime.GetWorld().DestroySceneNow(scene);
    scene->_loaded = false;
    _scenes.erase(sceneHandle);
    if (_activeHandle == sceneHandle) {
        auto loaded = LoadedScenes();
        _activeHandle = loaded.empty() ? 0 : loaded.front()->Handle();
    }
}

void SceneManager::Build(Pending& p) {
    if (p.mode == LoadSceneMode::Single) {
        // LoadedScenes returns a separate list, so Unload may erase from _scenes during the loop.
        for (Scene* s : LoadedScenes())
            Unload(s->Handle());
    }
    auto owned = std::make_unique<Scene>(_nextHandle++, p.name);
    Scene* scene = owned.get();
    _scenes[scene->Handle()] = std::move(owned);
    if (p.mode == LoadSceneMode::Single || GetActiveScene() == nullptr)
        _activeHandle = scene->Handle();

    World& world = _runtime.GetWorld();
    Scene* previousBuilding = _building;
    _building = scene;
    world.SuspendAwake();
    try {
        _builders[p.name](_runtime, *scene);
    } catch (const std::exception& ex) {
        Log::Exception("Building scene '" + p.name + "' failed: " + ex.what());
    }
    _building = previousBuilding;
    // Set before ResumeAwake, so components that wake there already see a loaded scene. A builder
    // whose exception was logged gets here too: its scene stays with whatever was built, and the
    // operation still finishes.
    scene->_loaded = true;
    world.ResumeAwake();

    auto callbacks = _loadedCallbacks; // a callback may register or remove others
    for (auto& [id, cb] : callbacks)
        cb(*scene, p.mode);
    p.op->Finish();
}

void SceneManager::ProcessPending() {
    // Requests made by the callbacks below wait for the next frame.
    auto pending = std::move(_pending);
    _pending.clear();
    std::vector<Pending> keep;
    bool blocked = false; // background loads complete in request order, like the platform's
    for (auto& p : pending) {
        if (p.kind == Pending::Unload) {
            Unload(p.sceneHandle);
            p.op->Finish();
            continue;
        }
        if (!p.background) {
            Build(p);
            continue;
        }
        // With _backgroundFrames at 3, three passes leave 2, 1 and 0 frames and report progress of
        // 0.3, 0.6 and 0.9; the third may build at once.
        if (p.framesLeft > 0) {
            --p.framesLeft;
            // Exactly 0.9 once loaded: callers wait for "progress >= 0.9", as on the platform.
            p.op->_progress = p.framesLeft == 0
                                  ? 0.9f
                                  : 0.9f * static_cast<float>(_backgroundFrames - p.framesLeft) /
                                        static_cast<float>(_backgroundFrames);
        }
        if (!blocked && p.framesLeft == 0 && p.op->AllowSceneActivation()) {
            Build(p);
            continue;
        }
        // A finished load whose caller withholds activation holds back the background loads behind
        // it. Once it is released, those that are ready build in the same pass. Foreground loads
        // and unloads are handled above and do not wait.
        blocked = blocked || p.framesLeft == 0;
        keep.push_back(std::move(p));
    }
    // Kept loads go ahead of requests made during this pass, which preserves request order.
    keep.insert(keep.end(), std::make_move_iterator(_pending.begin()),
                std::make_move_iterator(_pending.end()));
    _pending = std::move(keep);
}

} // namespace engine
