#pragma once
// Owner of every live GameObject: creation, activation, tick lists and deferred destruction.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Runtime;
class Scene;

/// Holds the objects of all loaded scenes. Lists are never changed while they are walked:
/// removals leave holes that are compacted after the walk, additions wait for the next one.
class World {
public:
    explicit World(Runtime& runtime);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Runtime& GetRuntime() const { return _runtime; }

    /// A new active root object in `scene` (default: the scene being built, else the active
    /// scene). Allocates.
    GameObject* CreateGameObject(std::string name = "GameObject", Scene* scene = nullptr);
    /// Marks the object and its subtree destroyed now (no further hooks, handles read absent)
    /// and deletes them at the end of the frame, after OnDisable and OnDestroy.
    void Destroy(GameObject* object);
    /// Same after `delaySeconds` of game time.
    void Destroy(GameObject* object, float delaySeconds);
    void Destroy(Component* component);

    /// While suspended, Awake / OnEnable of newly active components are queued and run, in
    /// order, when the outermost ResumeAwake is reached. Scene builders and template factories
    /// run suspended so that every field is set before Awake.
    void SuspendAwake() { ++_awakeSuspended; }
    void ResumeAwake();

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : _objects) {
            if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy()))
                continue;
            if (T* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : _objects) {
            if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy()))
                continue;
            for (T* t : o->GetComponents<T>())
                out.push_back(t);
        }
        return out;
    }
    /// First active, not destroyed object with that name.
    GameObject* Find(std::string_view name) const;
    /// Roots of a scene, in creation order.
    std::vector<GameObject*> RootsOf(const Scene* scene) const;
    size_t ObjectCount() const { return _objects.size(); }
    /// Layer changes of any object so far: a system that caches layers looks again when it moved.
    uint64_t LayerChanges() const { return _layerChanges; }
    void NoteLayerChange() { ++_layerChanges; }
    /// Number of components on each tick list (update, physics step, late update).
    size_t TickCount(int list) const { return _ticks[list].size() - _holes[list]; }

    // --- Loop phases, called by Runtime ---------------------------------------------
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    /// Runs due delayed destructions and deletes everything destroyed this frame.
    void FlushDestroyed(double gameTime);
    /// Destroys and deletes every object of `scene` at once (used at a safe point).
    void DestroySceneNow(const Scene* scene);
    /// Sends the pause / focus hook to every running component.
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);

private:
    friend class GameObject;
    friend class Component;

    void ComponentBecameActive(Component* c);
    void ComponentBecameInactive(Component* c);
    void EnableNow(Component* c);
    void AddTick(Component* c, int list);
    void RemoveTick(Component* c, int list);
    void RemoveAllTicks(Component* c);
    void RunTickList(int list);
    void Compact(int list);
    void MarkSubtreeDestroyed(GameObject* o);
    void FinishSubtree(GameObject* o);
    void DeleteSubtree(GameObject* o);

    Runtime& _runtime;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::array<std::vector<Component*>, 3> _ticks;
    std::array<size_t, 3> _holes{};
    std::array<bool, 3> _walking{};
    // Lifelong: a pooled copy put back before its Start still starts when it next runs.
    std::vector<LifelongRef<Component>> _pendingStart;
    std::vector<LifelongRef<Component>> _pendingAwake;
    int _awakeSuspended = 0;
    std::vector<GameObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    struct DelayedDestroy {
        LifelongRef<GameObject> object; // a destruction asked for stands across pool spawns
        double dueTime;
    };
    std::vector<DelayedDestroy> _delayed;
    bool _tearingDown = false;
    uint64_t _layerChanges = 0;
};

} // namespace engine
