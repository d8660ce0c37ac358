#pragma once
// Base of every engine object and the weak handle used between objects.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

/// Shared liveness record of one engine object. Handles keep the record alive, never the
/// object: `destroyed` is set as soon as destruction is requested, `target` is cleared when
/// the object is deleted at the end of the frame or with its scene.
struct ObjectAnchor {
    Object* target = nullptr;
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

protected:
    void MarkDestroyed() { _anchor->destroyed = true; }

private:
    std::shared_ptr<ObjectAnchor> _anchor;
    std::string _name;
};

/// Weak handle to an engine object. Reads as absent (null) once the target was destroyed or
/// its scene unloaded, so no pointer to another object outlives it. Copying costs one
/// reference-count increment.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object != nullptr)
            _anchor = static_cast<const Object*>(object)->Anchor();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (!_anchor || _anchor->destroyed || _anchor->target == nullptr)
            return nullptr;
        return static_cast<T*>(_anchor->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { _anchor.reset(); }

    /// Same target, or both absent.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectAnchor> _anchor;
};

} // namespace engine
