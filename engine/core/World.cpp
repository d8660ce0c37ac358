/*
 * Owns the game objects and drives their components through activation, ticking and destruction.
 * Activation runs Awake once, then OnEnable, and queues Start for RunPendingStarts; running
 * components sit in one tick list per update kind. Destroy only marks things and stops their ticks
 * and coroutines, while FlushDestroyed later runs the closing hooks and frees the memory. Hooks
 * may create, disable or destroy things while a list is being walked, so the lists use index
 * loops, blanked slots and queues taken over in batches.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/CoroutineScheduler.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
// A failing hook is logged and the loop carries on, as the game expects of its engine.
template <class Fn>
void Guarded(Component* c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& ex) {
        Log::Exception(std::string(hook) + " of " + c->Owner().Name() + " failed: " + ex.what());
    } catch (...) {
        Log::Exception(std::string(hook) + " of " + c->Owner().Name() + " failed");
    }
}
} // namespace

World::World(Runtime& runtime) : _runtime(runtime) {}

World::~World() {
    _tearingDown = true;
    for (auto& o : _objects)
        if (o->GetTransform().Parent() == nullptr && !o->IsDestroyed())
            Destroy(o.get());
    // Catches live objects attached under a parent that had already been marked, which the pass
    // over the roots does not reach.
    for (auto& o : _objects)
        if (!o->IsDestroyed())
            Destroy(o.get());
    // A time this far ahead makes the waiting delayed destructions due as well.
    FlushDestroyed(1e300);
}

GameObject* World::CreateGameObject(std::string name, Scene* scene) {
    if (scene == nullptr)
        scene = _runtime.Scenes().SceneForNewObjects();
    auto object = std::make_unique<GameObject>(*this, std::move(name), scene);
    GameObject* raw = object.get();
    // The object remembers its slot so that DeleteSubtree can remove it without a search.
    raw->_worldIndex = _objects.size();
    _objects.push_back(std::move(object));
    return raw;
}

// Returns the first match in storage order. Deletion moves the last object into the freed slot, so
// among equal names this need not be the oldest.
GameObject* World::Find(std::string_view name) const {
    for (auto& o : _objects)
        if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->Name() == name)
            return o.get();
    return nullptr;
}

std::vector<GameObject*> World::RootsOf(const Scene* scene) const {
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (!o->IsDestroyed() && o->GetTransform().Parent() == nullptr && o->_scene == scene)
            out.push_back(o.get());
    return out;
}

// --- Activation ------------------------------------------------------------------------

void World::ComponentBecameActive(Component* c) {
    // While waking is suspended the component is only queued; ResumeAwake brings it back through
    // this method.
    if (_awakeSuspended > 0 && !c->_awoken) {
        _pendingAwake.emplace_back(c);
        return;
    }
    if (!c->_awoken) {
        // Set before the call, so that a reactivation from inside Awake does not run Awake again.
        c->_awoken = true;
        Guarded(c, "Awake", [c] { c->Awake(); });
        // Awake may have destroyed the component or switched its object off, and then OnEnable
        // must not follow.
        if (c->IsDestroyed() || !c->Owner().ActiveInHierarchy())
            return;
    }
    if (c->_enabled && !c->_running)
        EnableNow(c);
}

// The running flag and tick slots are set before OnEnable, so a component that disables itself
// there is fully undone by ComponentBecameInactive. The check afterwards then sees it stopped and
// queues no Start.
void World::EnableNow(Component* c) {
    c->_running = true;
    for (int list = 0; list < 3; ++list)
        AddTick(c, list);
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
    if (!c->_started && !c->_startQueued && c->_running) {
        c->_startQueued = true;
        _pendingStart.emplace_back(c);
    }
}

void World::ComponentBecameInactive(Component* c) {
    if (!c->_running)
        return;
    // Cleared before OnDisable, so a nested deactivation returns at the check above instead of
    // calling the hook twice.
    c->_running = false;
    RemoveAllTicks(c);
    _runtime.Coroutines().StopAll(*c);
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::ResumeAwake() {
    // Suspensions nest: with a count of 2, the first call only lowers it to 1 and the second
    // drains the queue.
    if (_awakeSuspended == 0 || --_awakeSuspended > 0)
        return;
    // Index loop: an Awake may create more objects, which join the end of the queue.
    for (size_t i = 0; i < _pendingAwake.size(); ++i) {
        Component* c = _pendingAwake[i].Get();
        if (c == nullptr || c->_awoken || !c->Owner().ActiveInHierarchy())
            continue;
        ComponentBecameActive(c);
    }
    _pendingAwake.clear();
}

// --- Tick lists ------------------------------------------------------------------------

void World::AddTick(Component* c, int list) {
    // Each list has one bit: Update is 1, FixedUpdate 2 and LateUpdate 4, so flags of 5 join the
    // first and last. A slot index of 0 or more means the component is already listed.
    uint8_t flag = static_cast<uint8_t>(1u << list);
    if ((c->_tickFlags & flag) == 0 || c->_tickIndex[list] >= 0)
        return;
    c->_tickIndex[list] = static_cast<int32_t>(_ticks[list].size());
    _ticks[list].push_back(c);
}

void World::RemoveTick(Component* c, int list) {
    int32_t index = c->_tickIndex[list];
    if (index < 0)
        return;
    // The slot is blanked rather than erased, because RunTickList may be walking this list and the
    // other components' stored indices must stay valid.
    _ticks[list][static_cast<size_t>(index)] = nullptr;
    c->_tickIndex[list] = -1;
    // Holes are compacted once, before the next walk: removing many components in a row
    // (a pool despawning a crowd) stays linear.
    ++_holes[list];
}

void World::RemoveAllTicks(Component* c) {
    for (int list = 0; list < 3; ++list)
        RemoveTick(c, list);
}

// Closes the holes while keeping tick order and refreshes the stored indices: in A, hole, B the
// index of B goes from 2 to 1.
void World::Compact(int list) {
    if (_holes[list] == 0)
        return;
    auto& v = _ticks[list];
    size_t out = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == nullptr)
            continue;
        v[i]->_tickIndex[list] = static_cast<int32_t>(out);
        v[out++] = v[i];
    }
    v.resize(out);
    _holes[list] = 0;
}

void World::RunTickList(int list) {
    static constexpr const char* NAMES[3] = {"Update", "FixedUpdate", "LateUpdate"};
    Compact(list);
    _walking[list] = true;
    auto& v = _ticks[list];
    const size_t n = v.size(); // components added during the walk tick from the next walk
    for (size_t i = 0; i < n; ++i) {
        // Read afresh from the list each time, since an earlier hook may have blanked this slot or
        // made the vector grow.
        Component* c = v[i];
        if (c == nullptr)
            continue;
        Guarded(c, NAMES[list], [c, list] {
            if (list == 0)
                c->Update();
            else if (list == 1)
                c->FixedUpdate();
            else
                c->LateUpdate();
        });
    }
    _walking[list] = false;
    Compact(list);
}

void World::RunPendingStarts() {
    // The size is reread each round, so components enabled by a Start get their own Start in this
    // same pass.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i].Get();
        if (c == nullptr)
            continue;
        // Cleared even when the component is not running, so that EnableNow can queue it again
        // later.
        c->_startQueued = false;
        if (c->_started || !c->_running)
            continue; // starts when it next runs
        c->_started = true;
        Guarded(c, "Start", [c] { c->Start(); });
    }
    _pendingStart.clear();
}

void World::RunFixedUpdate() {
    RunTickList(1);
}
void World::RunUpdate() {
    RunTickList(0);
}
void World::RunLateUpdate() {
    RunTickList(2);
}

void World::BroadcastPause(bool paused) {
    // Indexed because a callback may create objects, which can reallocate the vector.
    for (size_t i = 0; i < _objects.size(); ++i)
        _objects[i]->ForEachRunningComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::BroadcastFocus(bool focused) {
    for (size_t i = 0; i < _objects.size(); ++i)
        _objects[i]->ForEachRunningComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

// --- Destruction -----------------------------------------------------------------------

void World::MarkSubtreeDestroyed(GameObject* o) {
    o->MarkDestroyed();
    for (auto& c : o->_components) {
        if (c->IsDestroyed())
            continue;
        c->MarkDestroyed();
        RemoveAllTicks(c.get());
        _runtime.Coroutines().StopAll(*c);
    }
    for (Transform* child : o->_transform.Children())
        MarkSubtreeDestroyed(&child->Owner());
}

void World::Destroy(GameObject* object) {
    if (object == nullptr || object->IsDestroyed())
        return;
    MarkSubtreeDestroyed(object);
    _destroyQueue.push_back(object);
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The due time is fixed now: at game time 10 a delay of 2 waits for the first flush at 12 or
    // later. The reference is resolved only then, since the object may be destroyed sooner.
    if (object != nullptr)
        _delayed.push_back({LifelongRef<GameObject>(object), _runtime.GetTime().GameTime() + delaySeconds});
}

void World::Destroy(Component* component) {
    if (component == nullptr || component->IsDestroyed())
        return;
    component->MarkDestroyed();
    RemoveAllTicks(component);
    _runtime.Coroutines().StopAll(*component);
    _componentDestroyQueue.push_back(component);
}

// Runs the closing hooks from parent to children and frees nothing, so hooks can still reach the
// rest of the subtree. Components that never woke get no OnDestroy.
void World::FinishSubtree(GameObject* o) {
    for (size_t i = 0; i < o->_components.size(); ++i) {
        Component* c = o->_components[i].get();
        if (c->_running) {
            c->_running = false;
            Guarded(c, "OnDisable", [c] { c->OnDisable(); });
        }
        if (c->_awoken)
            Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    for (size_t i = 0; i < o->_transform.Children().size(); ++i)
        FinishSubtree(&o->_transform.Children()[i]->Owner());
}

void World::DeleteSubtree(GameObject* o) {
    // Each deleted child detaches itself from this list, which is what ends the loop.
    while (!o->_transform.Children().empty())
        DeleteSubtree(&o->_transform.Children().back()->Owner());
    o->_transform.SetParent(nullptr, false);
    // Read only after the children are gone, because their removal may have moved this object.
    // Deleting slot 2 of 5 moves the object in slot 4 into slot 2 and updates its index.
    size_t index = o->_worldIndex;
    if (index != _objects.size() - 1) {
        std::swap(_objects[index], _objects.back());
        _objects[index]->_worldIndex = index;
    }
    _objects.pop_back();
}

void World::FlushDestroyed(double gameTime) {
    if (!_delayed.empty()) {
        auto due = std::partition(_delayed.begin(), _delayed.end(),
                                  [gameTime](const DelayedDestroy& d) { return d.dueTime > gameTime; });
        std::vector<DelayedDestroy> ready(due, _delayed.end());
        _delayed.erase(due, _delayed.end());
        for (auto& d : ready)
            Destroy(d.object.Get());
    }
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // Taking the batch out first lets hooks queue more destructions without disturbing this
        // loop; those wait for the next round.
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (Component* c : components) {
            GameObject& owner = c->Owner();
            if (owner.IsDestroyed())
                continue; // goes with its object
            if (c->_running) {
                c->_running = false;
                Guarded(c, "OnDisable", [c] { c->OnDisable(); });
            }
            if (c->_awoken)
                Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            std::erase_if(owner._components,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto queued = std::move(_destroyQueue);
        _destroyQueue.clear();
        // Only the topmost destroyed objects: a destroyed ancestor takes its subtree along.
        std::vector<GameObject*> tops;
        for (GameObject* o : queued) {
            const Transform* parent = o->_transform.Parent();
            if (parent == nullptr || !parent->Owner().IsDestroyed())
                tops.push_back(o);
        }
        // The hooks of the whole batch run before any deletion, so they can still use other
        // objects that are going in the same batch.
        for (GameObject* o : tops)
            FinishSubtree(o);
        for (GameObject* o : tops)
            DeleteSubtree(o);
    }
}

void World::DestroySceneNow(const Scene* scene) {
    for (GameObject* root : RootsOf(scene))
        Destroy(root);
    // Flushes the whole queue, so pending destructions from other scenes are finished here too.
    FlushDestroyed(_runtime.GetTime().GameTime());
}

} // namespace engine
