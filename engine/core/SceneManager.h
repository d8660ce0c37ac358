#pragma once
// Registered scene builders, loading (single, additive, background) and unloading.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;
class Runtime;

/// A scene is a builder function that creates its root objects. Loads and unloads requested
/// during a frame are applied at the start of the next frame, a safe point where no list is
/// being walked; a background load takes `BackgroundLoadFrames()` frames before it may
/// activate.
class SceneManager {
public:
    using Builder = std::function<void(Runtime& runtime, Scene& scene)>;
    using LoadedCallback = std::function<void(Scene& scene, LoadSceneMode mode)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void RegisterScene(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const { return _builders.count(name) != 0; }

    /// Queues a load; returns false (and logs an error) when no scene has that name.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Background load; null (and an error logged) when no scene has that name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    /// Background unload of a loaded scene by handle; null if it is not loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int sceneHandle);

    Scene* GetActiveScene() const;
    bool SetActiveScene(int sceneHandle);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetScene(int sceneHandle) const;
    /// Loaded scenes, excluding the persistent one.
    std::vector<Scene*> LoadedScenes() const;
    /// The scene that new objects go into: the one being built, else the active one.
    Scene* SceneForNewObjects();
    /// Moves a root object (detaching it first) into the persistent scene.
    void DontDestroyOnLoad(GameObject* object);
    Scene& PersistentScene() { return *_persistent; }

    /// Scene-loaded notification; returns an id for RemoveSceneLoaded.
    int AddSceneLoaded(LoadedCallback callback);
    void RemoveSceneLoaded(int id);

    int BackgroundLoadFrames() const { return _backgroundFrames; }
    void SetBackgroundLoadFrames(int frames) { _backgroundFrames = frames < 1 ? 1 : frames; }

    /// Applies queued loads and unloads. Called by Runtime at the start of every frame.
    void ProcessPending();
    /// True while any load or unload is queued or in progress.
    bool Busy() const { return !_pending.empty(); }

private:
    struct Pending {
        enum Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        int sceneHandle;
        std::shared_ptr<AsyncOperation> op;
        bool background;
        int framesLeft;
    };
    void Build(Pending& p);
    void Unload(int sceneHandle);

    Runtime& _runtime;
    std::map<std::string, Builder> _builders;
    std::map<int, std::unique_ptr<Scene>> _scenes;
    Scene* _persistent = nullptr;
    int _activeHandle = 0;
    int _nextHandle = 1;
    Scene* _building = nullptr;
    std::vector<Pending> _pending;
    std::vector<std::pair<int, LoadedCallback>> _loadedCallbacks;
    int _nextCallbackId = 1;
    int _backgroundFrames = 3;
};

} // namespace engine
