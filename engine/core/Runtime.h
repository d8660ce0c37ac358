#pragma once
// The engine instance: time, objects, scenes, timed sequences, tweens, pool and the frame loop.

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/core/CoroutineScheduler.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class ObjectPool;
class Resources;

/// Settings fixed when the runtime is created. The names and folders belong to the game; the
/// engine only passes them on.
struct RuntimeOptions {
    bool headless = true;         ///< no window, null renderer, virtual clock
    float fixedDeltaTime = 0.02f; ///< initial physics step, seconds
    unsigned long long seed = 1;  ///< seed of the shared random generator
    /// Where Resources reads assets; a relative folder is taken from the working directory.
    std::filesystem::path assetsFolder = "assets";
    /// More folders searched, in order, for a resource that `assetsFolder` lacks: assets a
    /// build renders (sounds) live in the build's own folder rather than beside the authored ones.
    std::vector<std::filesystem::path> extraAssetsFolders{};
    /// The studio and the application as the user data folder names them (SDL_GetPrefPath).
    std::string organisationName{};
    std::string applicationName{};
    std::string windowTitle{}; ///< window mode: the title of the window
};

/// One engine instance. A process normally has one; tests create one per test, and a tool may
/// run one per worker thread. While it lives it is its thread's Runtime::Current(), so that the
/// game's static `Instance` accessors resolve to this runtime's objects and never to another
/// thread's.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// This thread's live runtime (the latest created on this thread and not yet destroyed),
    /// or null when none exists.
    static Runtime* Current() { return _current; }

    /// The runtime's own instance of T, built with T's default constructor on first use. The
    /// layers above keep their per-runtime state here (saved records, event buses, the
    /// handles behind static `Instance` accessors) so that two runtimes never share it.
    /// Destroyed with the runtime, after the world and the systems, in reverse order of
    /// creation. O(number of kinds) per lookup; not for use from worker threads.
    template <class T>
    T& Local() {
        if (T* existing = FindLocal<T>())
            return *existing;
        auto created = std::make_shared<T>();
        T* raw = created.get();
        _locals.push_back({std::type_index(typeid(T)), std::move(created)});
        return *raw;
    }
    /// The runtime's instance of T if one was made, else null.
    template <class T>
    T* FindLocal() const {
        for (auto& local : _locals)
            if (local.type == std::type_index(typeid(T)))
                return static_cast<T*>(local.object.get());
        return nullptr;
    }
    /// Replaces the runtime's instance of T (null drops it; the next Local<T>() builds anew).
    template <class T>
    void SetLocal(std::unique_ptr<T> object) {
        for (auto it = _locals.begin(); it != _locals.end(); ++it)
            if (it->type == std::type_index(typeid(T))) {
                _locals.erase(it);
                break;
            }
        if (object)
            _locals.push_back({std::type_index(typeid(T)), std::shared_ptr<T>(std::move(object))});
    }

    const RuntimeOptions& Options() const { return _options; }
    Time& GetTime() { return _time; }
    World& GetWorld() { return *_world; }
    SceneManager& Scenes() { return *_scenes; }
    CoroutineScheduler& Coroutines() { return *_coroutines; }
    ObjectPool& Pool() { return *_pool; }
    Resources& GetResources() { return *_resources; }
    /// The shared random generator, seeded from RuntimeOptions::seed.
    Random& GetRandom() { return _random; }
    /// The view's size and safe area (kept current by the window in window mode).
    Screen& GetScreen() { return _screen; }

    /// Adds a loop service; the runtime owns it. Returns the raw pointer for convenience.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        _systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    /// Runs one frame that lasted `realDeltaSeconds` of real time (clamped to [0, 1]):
    ///   1. queued scene loads and unloads are applied;
    ///   2. systems poll input and platform events;
    ///   3. physics steps: while the accumulator holds a step, pending Starts, FixedUpdate,
    ///      the physics system's step with its contact callbacks, then step-waiting sequences;
    ///   4. pending Starts, then Update;
    ///   5. timed sequences, then delayed pool despawns;
    ///   6. tweens;
    ///   7. LateUpdate, then systems' late hook (cameras);
    ///   8. render;
    ///   9. deferred destruction (OnDisable, OnDestroy, delete) and systems' frame end.
    /// A paused runtime instead only adds the real time and runs the systems' paused hook:
    /// game time, the frame count, updates, physics, sequences, tweens and rendering all wait.
    void Frame(float realDeltaSeconds);
    /// Runs `frames` frames of exactly `dt` seconds each (the headless virtual clock).
    void RunFrames(int frames, float dt = 1.0f / 60.0f);
    /// Runs frames of `dt` until `seconds` of real time have passed.
    void RunSeconds(double seconds, float dt = 1.0f / 60.0f);

    /// Application lifecycle, forwarded to every running component. While paused, frames
    /// freeze the game (see Frame).
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool Paused() const { return _paused; }

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    bool InFrame() const { return _inFrame; }

private:
    struct LocalEntry {
        std::type_index type;
        std::shared_ptr<void> object; // type-erased owner; its deleter knows T
    };
    // Destroys its entries newest first, so a later kind may rely on an earlier one.
    struct LocalList : std::vector<LocalEntry> {
        LocalList() = default;
        LocalList(const LocalList&) = delete;
        LocalList& operator=(const LocalList&) = delete;
        ~LocalList() {
            while (!empty())
                pop_back();
        }
    };

    static inline thread_local Runtime* _current = nullptr;
    Runtime* _previous = nullptr; // the thread's runtime before this one, current again after it
    // Declared first so it is destroyed last: objects' OnDestroy hooks may still reach it.
    LocalList _locals;
    RuntimeOptions _options;
    Time _time;
    Random _random;
    Screen _screen;
    // Declaration order is teardown order in reverse: the world goes first, while the
    // services its objects talk to in OnDisable / OnDestroy still exist.
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::unique_ptr<CoroutineScheduler> _coroutines;
    std::unique_ptr<Resources> _resources;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<World> _world;
    std::unique_ptr<ObjectPool> _pool;
    bool _paused = false;
    bool _quitRequested = false;
    bool _inFrame = false;
};

} // namespace engine
