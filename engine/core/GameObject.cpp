/*
 * Keeps each object's effective active state in step with its own flag and its parent's, and tells
 * the World when components become active or inactive. SetActive and OnParentChanged both feed
 * RefreshActiveInHierarchy, which caches the result and carries a change down the subtree. Attach
 * reads that cached state to decide whether a new component is announced at once.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, Scene* scene)
    : _world(world), _transform(*this), _scene(scene) {
    SetName(std::move(name));
}

GameObject::~GameObject() = default;

Scene* GameObject::GetScene() const {
    const Transform* t = &_transform;
    while (t->Parent() != nullptr)
        t = t->Parent();
    return t->Owner()._scene;
}

void GameObject::SetLayer(int layer) {
    if (layer == _layer)
        return;
    _layer = layer;
    _world.NoteLayerChange();
}

void GameObject::SetLayerRecursively(int layer) {
    _layer = layer;
    for (Transform* c : _transform.Children())
        c->Owner().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = _transform.Parent();
    bool now = _activeSelf && !IsDestroyed() && (p == nullptr || p->Owner()._activeInHierarchy);
    // An unchanged result ends the walk here: children depend only on this cached value and their
    // own flags, so nothing below can differ either.
    if (now == _activeInHierarchy)
        return;
    // Stored before the hooks and the child loop, because children read it through their parent
    // and the check after each hook compares against it.
    _activeInHierarchy = now;
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsDestroyed())
            continue;
        if (now)
            _world.ComponentBecameActive(c);
        else
            _world.ComponentBecameInactive(c);
        if (_activeInHierarchy != now)
            return; // a hook flipped the object again; that call finished the walk
    }
    for (size_t i = 0; i < _transform.Children().size(); ++i)
        _transform.Children()[i]->Owner().RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged(Scene* previousScene) {
    // Children report their root's scene; a new root stays in the scene it was in.
    _scene = _transform.Parent() != nullptr ? nullptr : previousScene;
    RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    // On an inactive object nothing is announced; the next refresh that turns it active picks the
    // component up.
    if (_activeInHierarchy && !IsDestroyed())
        _world.ComponentBecameActive(c);
}

} // namespace engine
