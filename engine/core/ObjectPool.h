#pragma once
// Reuses copies of templates: spawn with a pose and parent, despawn now or after a delay,
// preload inactive copies, despawn everything.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Runtime;
class Transform;
struct ObjectAnchor;

/// One pool per template path (a template registered with Resources). Spawning reuses the
/// most recently despawned copy of the template, else builds a new one. Despawning runs
/// IPoolable::OnDespawned, deactivates the copy and makes it a root object (world pose kept),
/// so the destruction of its former parent does not take it along.
///
/// Lives: once the copy is back, every Ref taken to it, its child objects or any of their
/// components during that spawn reads null (Object::EndLife), so a deferred callback, tween
/// or stored link of one spawn never reaches the copy's next spawn. Refs taken after the next
/// spawn work as usual; links between parts of the copy itself are LifelongRefs.
///
/// Scenes: a pooled copy belongs to the scene its hierarchy is in. At rest it is a root of the
/// scene it was last in and is dropped when that scene unloads, like any object, so a reloaded
/// level starts with fresh pools. SetPersistent(path, true) moves the template's resting
/// copies into the persistent scene, where they survive scene changes (spawned without a
/// parent, such a copy stays there). A copy destroyed by
/// anyone, spawned or at rest, is simply dropped from the pool (entries hold weak handles).
///
/// Costs: Spawn of a resting copy and Despawn are O(1) amortised (plus the copy's hooks);
/// counts are O(copies of the template). Main thread only.
class ObjectPool {
public:
    explicit ObjectPool(Runtime& runtime);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// A copy of the template at `templatePath`, active, at the world `position` and
    /// `rotation`, as a child of `parent` (or a root), with the template's own scale. Null,
    /// with an error, for an unknown template.
    GameObject* Spawn(std::string_view templatePath, const glm::vec3& position, const glm::quat& rotation,
                      Transform* parent = nullptr);
    /// Same with the rotation the template's factory gives its root.
    GameObject* Spawn(std::string_view templatePath, const glm::vec3& position, Transform* parent = nullptr);
    /// A copy of the same template as `pooledCopy` (any copy this pool made).
    GameObject* Spawn(const GameObject* pooledCopy, const glm::vec3& position, const glm::quat& rotation,
                      Transform* parent = nullptr);

    /// Puts a spawned copy back at once. A copy already at rest is left alone; an object the
    /// pool did not make logs an error and is left alone.
    void Despawn(GameObject* object);
    /// Puts it back after `delaySeconds` of game time, unless it has been despawned in the
    /// meantime (then the request belongs to a finished spawn and is dropped, even if the copy
    /// was spawned again since).
    void Despawn(GameObject* object, float delaySeconds);
    /// Puts back every spawned copy of every template.
    void DespawnAll();
    /// Puts back every spawned copy of one template.
    void DespawnAll(std::string_view templatePath);

    /// Builds one more resting copy of the template (its Awake runs now, so the first spawn
    /// does not pay for it). Returns it, or null for an unknown template.
    GameObject* Preload(std::string_view templatePath);

    /// Live copies of the template that are spawned / at rest.
    size_t ActiveCount(std::string_view templatePath) const;
    size_t InactiveCount(std::string_view templatePath) const;
    /// Whether `object` is a live copy this pool made, and whether it is currently spawned.
    bool IsPooled(const GameObject* object) const;
    bool IsSpawned(const GameObject* object) const;
    /// The template path of a copy this pool made; empty otherwise.
    std::string TemplateOf(const GameObject* object) const;

    /// Whether the template's resting copies live in the persistent scene (default false).
    void SetPersistent(std::string_view templatePath, bool persistent);
    bool IsPersistent(std::string_view templatePath) const;

    /// Runs the delayed despawns that are due at `gameTime`. Called by Runtime each frame.
    void RunDelayedDespawns(double gameTime);

private:
    struct Entry {
        LifelongRef<GameObject> object;
        std::string templatePath;
        bool spawned = false;
    };
    struct TemplatePool {
        std::vector<Entry*> resting; // most recently despawned last
        std::vector<Entry*> all;
        bool persistent = false;
        bool hasTemplatePose = false;
        glm::quat templateRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 templateScale{1.0f};
    };
    struct DelayedDespawn {
        Ref<GameObject> object; // of the spawn that asked: reads null once that spawn is over
        double dueTime;
    };

    TemplatePool* FindPool(std::string_view templatePath);
    const TemplatePool* FindPool(std::string_view templatePath) const;
    Entry* FindEntry(const GameObject* object) const;
    /// The live, spawned entry of `object`; null (one error when the pool never spawned it) otherwise.
    Entry* FindSpawnedEntry(GameObject* object);
    TemplatePool* PoolFor(std::string_view templatePath);
    Entry* Create(std::string_view templatePath, TemplatePool& pool, Transform* parent,
                  const glm::vec3* position, const glm::quat* rotation);
    GameObject* SpawnImpl(std::string_view templatePath, const glm::vec3& position, const glm::quat* rotation,
                          Transform* parent);
    void PutToRest(Entry& entry);
    void Notify(GameObject& object, bool spawned);
    static void EndLives(GameObject& object);
    void Prune();

    Runtime& _runtime;
    std::map<std::string, TemplatePool, std::less<>> _pools;
    // Keyed by the copy's liveness anchor, which the entry's handle keeps alive, so a key is
    // never reused while its entry exists.
    std::unordered_map<const ObjectAnchor*, std::unique_ptr<Entry>> _entries;
    std::vector<DelayedDespawn> _delayed;
    size_t _changesSincePrune = 0;
};

} // namespace engine
