/*
 * Hands out copies of templates and takes them back for reuse. _entries owns one record per copy,
 * while each TemplatePool lists the same records by raw pointer, in full and at rest. Spawning
 * pops a resting record or builds a copy, places it, activates it and then notifies its
 * components; PutToRest goes the other way and ends the copy's life so old Refs read null.
 * Destroyed copies are noticed through weak handles and their records linger until Prune. Hooks
 * may call back into the pool at many points, so flags and lists are updated in a deliberate
 * order.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/IPoolable.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

namespace engine {

ObjectPool::ObjectPool(Runtime& runtime) : _runtime(runtime) {}

ObjectPool::~ObjectPool() = default;

ObjectPool::TemplatePool* ObjectPool::FindPool(std::string_view templatePath) {
    auto it = _pools.find(templatePath);
    return it == _pools.end() ? nullptr : &it->second;
}

const ObjectPool::TemplatePool* ObjectPool::FindPool(std::string_view templatePath) const {
    auto it = _pools.find(templatePath);
    return it == _pools.end() ? nullptr : &it->second;
}

ObjectPool::Entry* ObjectPool::FindEntry(const GameObject* object) const {
    if (object == nullptr || object->IsDestroyed())
        return nullptr;
    // A destroyed copy was already turned away above, even though its record may still sit in the
    // map until the next Prune.
    auto it = _entries.find(object->Anchor().get());
    return it == _entries.end() ? nullptr : it->second.get();
}

// --- Spawning ------------------------------------------------------------------------------

ObjectPool::TemplatePool* ObjectPool::PoolFor(std::string_view templatePath) {
    if (TemplatePool* pool = FindPool(templatePath))
        return pool;
    if (!_runtime.GetResources().HasTemplate(templatePath)) {
        Log::Error("ObjectPool: template '" + std::string(templatePath) + "' is not registered");
        return nullptr;
    }
    // Map nodes do not move, so this pointer stays valid when hooks cause pools for other
    // templates to be added during a spawn.
    return &_pools.emplace(std::string(templatePath), TemplatePool{}).first->second;
}

ObjectPool::Entry* ObjectPool::Create(std::string_view templatePath, TemplatePool& pool, Transform* parent,
                                      const glm::vec3* position, const glm::quat* rotation) {
    World& world = _runtime.GetWorld();
    // One suspension around build and placement: Awake sees the copy where it will spawn.
    world.SuspendAwake();
    // Every path out of here must call ResumeAwake once, the failed build included, to balance the
    // suspension.
    GameObject* object = _runtime.GetResources().Instantiate(templatePath, parent);
    if (object == nullptr) {
        world.ResumeAwake();
        return nullptr;
    }
    Transform& t = object->GetTransform();
    // Read from the first copy built, before placement overwrites its rotation. Reused copies need
    // these values because game code may have turned or scaled them during an earlier spawn.
    if (!pool.hasTemplatePose) {
        pool.hasTemplatePose = true;
        pool.templateRotation = t.LocalRotation();
        pool.templateScale = t.LocalScale();
    }
    if (position != nullptr) {
        t.SetPosition(*position);
        t.SetRotation(rotation != nullptr ? *rotation : pool.templateRotation);
    }
    auto entry = std::make_unique<Entry>();
    entry->object = object;
    entry->templatePath = std::string(templatePath);
    Entry* raw = entry.get();
    // Registered before ResumeAwake, so an Awake that asks the pool about its own object already
    // finds the record.
    _entries[object->Anchor().get()] = std::move(entry);
    pool.all.push_back(raw);
    world.ResumeAwake();
    return raw;
}

GameObject* ObjectPool::SpawnImpl(std::string_view templatePath, const glm::vec3& position,
                                  const glm::quat* rotation, Transform* parent) {
    // Counts spawns and despawns since the last cleanup. With 100 records the 165th change
    // triggers Prune, so its full scan is spread over at least as many changes as there are
    // records. It runs before this call holds any Entry pointer, which it could otherwise free.
    if (++_changesSincePrune > _entries.size() + 64)
        Prune();
    TemplatePool* pool = PoolFor(templatePath);
    if (pool == nullptr)
        return nullptr;
    Entry* entry = nullptr;
    while (!pool->resting.empty() && entry == nullptr) {
        // Taken from the back, where PutToRest adds, so the latest copy returned goes out first.
        Entry* candidate = pool->resting.back();
        pool->resting.pop_back();
        if (candidate->object && !candidate->spawned)
            entry = candidate; // a destroyed one is dropped by the next Prune
    }
    GameObject* object = nullptr;
    if (entry != nullptr) {
        object = entry->object.Get();
        Transform& t = object->GetTransform();
        // The parent comes first because position and rotation are set in world space and would
        // shift if the parent changed afterwards. Activation comes last, so OnEnable sees the
        // final pose and a record already marked as spawned.
        t.SetParent(parent, false);
        t.SetLocalScale(pool->templateScale);
        t.SetPosition(position);
        t.SetRotation(rotation != nullptr ? *rotation : pool->templateRotation);
        entry->spawned = true;
        object->SetActive(true);
    } else {
        entry = Create(templatePath, *pool, parent, &position, rotation);
        if (entry == nullptr)
            return nullptr;
        object = entry->object.Get();
        entry->spawned = true;
        object->SetActive(true);
    }
    // A hook may destroy the copy (and a later spawn prune its entry): hold only a handle.
    Ref<GameObject> handle(object);
    if (object != nullptr && !object->IsDestroyed())
        Notify(*object, true);
    // Null when an OnSpawned hook destroyed the copy or despawned it: putting it back raises its
    // life count, which no longer matches the one this handle remembers.
    return handle.Get();
}

GameObject* ObjectPool::Spawn(std::string_view templatePath, const glm::vec3& position,
                              const glm::quat& rotation, Transform* parent) {
    return SpawnImpl(templatePath, position, &rotation, parent);
}

GameObject* ObjectPool::Spawn(std::string_view templatePath, const glm::vec3& position, Transform* parent) {
    return SpawnImpl(templatePath, position, nullptr, parent);
}

GameObject* ObjectPool::Spawn(const GameObject* pooledCopy, const glm::vec3& position,
                              const glm::quat& rotation, Transform* parent) {
    // A null or destroyed argument also ends in the error below, since neither has a findable
    // record.
    Entry* entry = FindEntry(pooledCopy);
    if (entry == nullptr) {
        Log::Error("ObjectPool: cannot spawn a copy of an object the pool did not make");
        return nullptr;
    }
    std::string path = entry->templatePath; // the entry may be pruned by the spawn
    return SpawnImpl(path, position, &rotation, parent);
}

GameObject* ObjectPool::Preload(std::string_view templatePath) {
    TemplatePool* pool = PoolFor(templatePath);
    if (pool == nullptr)
        return nullptr;
    // Built active, so its Awake runs now, then put to rest. It was never handed out, so it
    // gets no OnSpawned / OnDespawned pair.
    Entry* entry = Create(templatePath, *pool, nullptr, nullptr, nullptr);
    if (entry == nullptr)
        return nullptr;
    GameObject* object = entry->object.Get();
    // The copy's own Awake may have destroyed it; it is then not listed as resting and Prune
    // removes its record.
    if (object == nullptr)
        return nullptr;
    object->SetActive(false);
    if (pool->persistent)
        _runtime.Scenes().DontDestroyOnLoad(object);
    pool->resting.push_back(entry);
    return object;
}

// --- Despawning ----------------------------------------------------------------------------

void ObjectPool::Notify(GameObject& object, bool spawned) {
    // The components are collected before the first hook runs, so a hook that adds components or
    // children does not disturb this loop. Inactive branches are left out.
    for (Component* c : object.GetComponentsInChildren<Component>(false)) {
        auto* poolable = dynamic_cast<IPoolable*>(c);
        if (poolable == nullptr || !c->IsActiveAndEnabled())
            continue;
        // Caught per component, so one failing hook does not keep the others from being told.
        try {
            if (spawned)
                poolable->OnSpawned();
            else
                poolable->OnDespawned();
        } catch (const std::exception& ex) {
            Log::Exception(std::string(spawned ? "OnSpawned" : "OnDespawned") + " of " + object.Name() +
                           " failed: " + ex.what());
        }
    }
}

// Walks the whole subtree, inactive children included. If a component's life goes from 3 to 4, a
// Ref taken at 3 reads null, while the pool's own LifelongRef ignores the count and still reaches
// the copy.
void ObjectPool::EndLives(GameObject& object) {
    object.EndLife();
    for (const auto& component : object.Components())
        component->EndLife();
    for (Transform* child : object.GetTransform().Children())
        EndLives(child->Owner());
}

void ObjectPool::PutToRest(Entry& entry) {
    GameObject* object = entry.object.Get();
    // Cleared before any hook runs, so a Despawn of the same copy from inside OnDespawned finds it
    // not spawned and does nothing.
    entry.spawned = false;
    if (object == nullptr)
        return;
    // Must precede SetActive(false), because Notify reaches only running components.
    Notify(*object, false);
    if (object->IsDestroyed())
        return; // a hook destroyed it: nothing to keep
    object->SetActive(false);
    object->GetTransform().SetParent(nullptr, true);
    // After OnDisable, which may still follow the copy's own links of this spawn.
    EndLives(*object);
    TemplatePool* pool = FindPool(entry.templatePath);
    if (pool->persistent)
        _runtime.Scenes().DontDestroyOnLoad(object);
    // Listed as resting only after all hooks have run, so a spawn made from one of them cannot
    // pick up a copy that is still being put away.
    pool->resting.push_back(&entry);
    ++_changesSincePrune;
}

// Null and destroyed objects are ignored quietly, as are copies already at rest; only a live
// object without a record logs an error.
ObjectPool::Entry* ObjectPool::FindSpawnedEntry(GameObject* object) {
    if (object == nullptr || object->IsDestroyed())
        return nullptr;
    Entry* entry = FindEntry(object);
    if (entry == nullptr) {
        Log::Error("ObjectPool: '" + object->Name() + "' was not spawned by the pool");
        return nullptr;
    }
    return entry->spawned ? entry : nullptr;
}

void ObjectPool::Despawn(GameObject* object) {
    if (Entry* entry = FindSpawnedEntry(object))
        PutToRest(*entry);
}

void ObjectPool::Despawn(GameObject* object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Despawn(object);
        return;
    }
    if (FindSpawnedEntry(object) == nullptr)
        return;
    // The Ref fixes the request to the current spawn. Asked at game time 10 with a delay of 2.5,
    // it falls due at 12.5; if the copy was returned and spawned again by then, the Ref reads
    // null.
    _delayed.push_back({Ref<GameObject>(object), _runtime.GetTime().GameTime() + delaySeconds});
}

void ObjectPool::RunDelayedDespawns(double gameTime) {
    if (_delayed.empty())
        return;
    // Moves requests that must still wait to the front and keeps the order of both groups, so due
    // ones run in the order they were queued. A request due exactly at gameTime counts as due.
    auto due = std::stable_partition(_delayed.begin(), _delayed.end(),
                                     [gameTime](const DelayedDespawn& d) { return d.dueTime > gameTime; });
    std::vector<DelayedDespawn> ready(std::make_move_iterator(due), std::make_move_iterator(_delayed.end()));
    _delayed.erase(due, _delayed.end());
    // Hooks below may queue more requests; they join _delayed for a later frame.
    for (DelayedDespawn& d : ready) {
        // Two due requests for one copy are harmless: the first ends its life, so the second Ref
        // reads null and no entry is found.
        Entry* entry = FindEntry(d.object.Get());
        if (entry != nullptr && entry->spawned)
            PutToRest(*entry);
    }
}

void ObjectPool::DespawnAll() {
    // Gathered first because hooks may spawn, which can add to or prune _entries during the walk.
    // A copy that an earlier hook already returned reads null here and is skipped.
    std::vector<Ref<GameObject>> spawned;
    for (auto& [anchor, entry] : _entries)
        if (entry->spawned && entry->object)
            spawned.emplace_back(entry->object.Get());
    for (auto& object : spawned)
        Despawn(object.Get());
}

void ObjectPool::DespawnAll(std::string_view templatePath) {
    TemplatePool* pool = FindPool(templatePath);
    if (pool == nullptr)
        return;
    std::vector<Ref<GameObject>> spawned;
    for (Entry* entry : pool->all)
        if (entry->spawned && entry->object)
            spawned.emplace_back(entry->object.Get());
    for (auto& object : spawned)
        Despawn(object.Get());
}

// --- Queries -------------------------------------------------------------------------------

size_t ObjectPool::ActiveCount(std::string_view templatePath) const {
    const TemplatePool* pool = FindPool(templatePath);
    if (pool == nullptr)
        return 0;
    // The handle is tested as well as the flag, since destroyed copies stay in the list until
    // Prune.
    return static_cast<size_t>(std::count_if(pool->all.begin(), pool->all.end(),
                                             [](const Entry* e) { return e->spawned && e->object; }));
}

size_t ObjectPool::InactiveCount(std::string_view templatePath) const {
    const TemplatePool* pool = FindPool(templatePath);
    if (pool == nullptr)
        return 0;
    return static_cast<size_t>(std::count_if(pool->all.begin(), pool->all.end(),
                                             [](const Entry* e) { return !e->spawned && e->object; }));
}

bool ObjectPool::IsPooled(const GameObject* object) const {
    return FindEntry(object) != nullptr;
}

bool ObjectPool::IsSpawned(const GameObject* object) const {
    Entry* entry = FindEntry(object);
    return entry != nullptr && entry->spawned;
}

std::string ObjectPool::TemplateOf(const GameObject* object) const {
    Entry* entry = FindEntry(object);
    return entry != nullptr ? entry->templatePath : std::string();
}

void ObjectPool::SetPersistent(std::string_view templatePath, bool persistent) {
    TemplatePool* pool = FindPool(templatePath);
    if (pool == nullptr)
        pool = &_pools.emplace(std::string(templatePath), TemplatePool{}).first->second;
    pool->persistent = persistent;
    // Turning the setting off moves nothing back; it only stops later returns and preloads from
    // being moved. When it is turned on, copies still spawned follow once they are put to rest.
    if (!persistent)
        return;
    for (Entry* entry : pool->resting)
        if (GameObject* object = entry->object.Get(); object != nullptr && !entry->spawned)
            _runtime.Scenes().DontDestroyOnLoad(object);
}

bool ObjectPool::IsPersistent(std::string_view templatePath) const {
    const TemplatePool* pool = FindPool(templatePath);
    return pool != nullptr && pool->persistent;
}

void ObjectPool::Prune() {
    _changesSincePrune = 0;
    auto dead = [](const Entry* e) { return !e->object; };
    // The lists are cleaned before the map, because they point at records the map owns and the
    // test reads through those pointers.
    for (auto& [path, pool] : _pools) {
        std::erase_if(pool.resting, dead);
        std::erase_if(pool.all, dead);
    }
    std::erase_if(_entries, [](const auto& kv) { return !kv.second->object; });
}

} // namespace engine
