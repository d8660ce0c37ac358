#pragma once
// A named object in a scene: transform, tag, layer, active flag and owned components.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

/// Scene object. Owns its components; its Transform links it into the hierarchy. Created and
/// destroyed through World (destruction is deferred to the end of the frame).
class GameObject : public Object {
public:
    GameObject(World& world, std::string name, Scene* scene);
    ~GameObject() override;

    World& GetWorld() const { return _world; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const;

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    /// Counted by the world (World::LayerChanges) so that systems caching layers can tell when
    /// to look again.
    void SetLayer(int layer);
    /// Sets the layer on this object and every descendant.
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activating runs Awake / OnEnable / (later) Start down the subtree; deactivating runs
    /// OnDisable and takes the subtree off every tick list.
    void SetActive(bool active);

    /// Adds a component. Awake and OnEnable run at once when the object is active (or when the
    /// enclosing scene build / template factory finishes).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed())
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed())
                out.push_back(t);
        return out;
    }
    /// Depth-first search of this object and its descendants.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : _transform.Children())
            if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &_transform; t != nullptr; t = t->Parent())
            if (T* c = t->Owner().GetComponent<T>())
                return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Calls `fn(Component&)` on every running component of this object.
    template <class Fn>
    void ForEachRunningComponent(Fn&& fn) {
        for (size_t i = 0; i < _components.size(); ++i)
            if (_components[i]->IsActiveAndEnabled())
                fn(*_components[i]);
    }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class SceneManager;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !_activeInHierarchy)
            return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed())
                out.push_back(t);
        for (Transform* child : _transform.Children())
            child->Owner().CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(Scene* previousScene);
    void RefreshActiveInHierarchy();

    World& _world;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr; // meaningful for roots; children report their root's scene
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    size_t _worldIndex = 0; // slot in World::_objects
};

} // namespace engine
