#pragma once
// Optional interface of a component that wants to know when the object pool hands its object
// out and takes it back.

namespace engine {

/// Implemented next to Component (`struct Arrow : Component, IPoolable`). The pool calls the
/// hooks on every running component of the copy's subtree that implements it.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    /// After the copy was placed and activated (after its Awake / OnEnable).
    virtual void OnSpawned() {}
    /// Before the copy is deactivated and put back (while it still runs).
    virtual void OnDespawned() {}
};

} // namespace engine
