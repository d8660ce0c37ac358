#pragma once
// Base of every engine object and the weak handle used between objects.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

/// Shared liveness record of one engine object. Handles keep the record alive, never the
/// object: `destroyed` is set as soon as destruction is requested, `target` is cleared when
/// the object is deleted at the end of the frame or with its scene. `life` counts the times
/// the object was handed back to the object pool; a Ref remembers the life it was taken in.
struct ObjectAnchor {
    Object* target = nullptr;
    uint32_t life = 0;
    bool destroyed = false;
};

/// Base of GameObject and Component: a name and the anchor that weak handles look through.
class Object {
public:
    Object() : _anchor(std::make_shared<ObjectAnchor>()) { _anchor->target = this; }
    virtual ~Object() {
        _anchor->target = nullptr;
        _anchor->destroyed = true;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// True once destruction was requested; the object then counts as absent everywhere.
    bool IsDestroyed() const { return _anchor->destroyed; }
    const std::shared_ptr<ObjectAnchor>& Anchor() const { return _anchor; }

    /// Ends the object's current life while it lives on: every Ref taken so far reads null
    /// from now on, Refs taken afterwards work. The object pool calls it on each object and
    /// component of a copy it takes back, so nothing of one spawn reaches into the next.
    void EndLife() { ++_anchor->life; }

protected:
    void MarkDestroyed() { _anchor->destroyed = true; }

private:
    std::shared_ptr<ObjectAnchor> _anchor;
    std::string _name;
};

/// Weak handle to an engine object. Reads as absent (null) once the target was destroyed or
/// its scene unloaded, so no pointer to another object outlives it, and once a pooled target
/// went back to the object pool: a handle reaches the spawn it was taken in, never a later
/// one, so callbacks of a body's earlier life find nothing. `T` may be an interface that
/// components implement (`Ref<IPlayerCrowd>`): the handle keeps the typed pointer, so reading
/// it never casts. Copying costs one reference-count increment.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(U* object) {
        if (object == nullptr)
            return;
        if constexpr (std::is_base_of_v<Object, U>) {
            _anchor = static_cast<const Object*>(object)->Anchor();
        } else {
            // An interface: the object behind it, if it is one.
            auto* owner = dynamic_cast<const Object*>(object);
            if (owner == nullptr)
                return;
            _anchor = owner->Anchor();
        }
        _target = object;
        _life = _anchor->life;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _anchor(other._anchor), _target(other._target), _life(other._life) {}

    T* Get() const {
        if (!_anchor || _anchor->destroyed || _anchor->life != _life)
            return nullptr;
        return _target;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        _anchor.reset();
        _target = nullptr;
    }

    /// Same target, or both absent.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class>
    friend class Ref;

    std::shared_ptr<ObjectAnchor> _anchor;
    T* _target = nullptr;
    uint32_t _life = 0;
};

/// Weak handle that follows its target through the object pool: reads null only once the
/// target is destroyed. For links between parts of one pooled copy, which go back and come
/// out together (a body's link to its own renderer), and for the engine's bookkeeping of an
/// object across spawns (pool entries, queued Starts, delayed destruction). Links to other
/// objects are Refs.
template <class T>
class LifelongRef {
public:
    LifelongRef() = default;
    LifelongRef(std::nullptr_t) {}
    LifelongRef(T* object) {
        if (object != nullptr)
            _anchor = static_cast<const Object*>(object)->Anchor();
    }

    T* Get() const {
        if (!_anchor || _anchor->destroyed || _anchor->target == nullptr)
            return nullptr;
        return static_cast<T*>(_anchor->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { _anchor.reset(); }

    friend bool operator==(const LifelongRef& a, const LifelongRef& b) { return a.Get() == b.Get(); }
    friend bool operator==(const LifelongRef& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectAnchor> _anchor;
};

} // namespace engine
