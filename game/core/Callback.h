#pragma once
// A callback that knows which operation on which target it calls, so that a listener can
// unregister with a freshly built callback and still find the one it registered.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace game {

/// Calls `void(Args...)`. Equality follows identity, not the call:
/// - built from a member function and a target: equal to every callback built from the same
///   member function on the same target, however often it is rebuilt;
/// - built from a free function: equal to every callback of the same function;
/// - built from any other callable (a lambda): equal only to its own copies;
/// - two empty callbacks are equal.
/// A callback on an engine object (a component) does nothing once that object is deleted, so
/// a listener that forgot to unregister is skipped instead of being called on freed memory.
/// Copying costs one std::function copy and one reference-count increment.
template <class... Args>
class Callback {
public:
    Callback() = default;

    /// `method` of `target`; the method may be declared by a base class of the target's type.
    template <class T, class C>
    requires std::is_base_of_v<C, T> Callback(T* target, void (C::*method)(Args...))
        : _call(Bind(target, static_cast<C*>(target), method)),
          _identity(std::make_shared<MemberIdentity<void (C::*)(Args...)>>(static_cast<const C*>(target),
                                                                           method)) {}

    template <class T, class C>
    requires std::is_base_of_v<C, T> Callback(const T* target, void (C::*method)(Args...) const)
        : _call(Bind(target, static_cast<const C*>(target), method)),
          _identity(std::make_shared<MemberIdentity<void (C::*)(Args...) const>>(
              static_cast<const C*>(target), method)) {}

    Callback(void (*function)(Args...))
        : _call(function),
          _identity(function != nullptr
                        ? std::make_shared<MemberIdentity<void (*)(Args...)>>(nullptr, function)
                        : nullptr) {}

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Callback> && !std::is_pointer_v<std::decay_t<F>> &&
             std::is_invocable_v<F&, Args...>) Callback(F&& callable)
        : _call(std::forward<F>(callable)), _identity(std::make_shared<Identity>()) {}

    /// Calls the operation; an empty callback does nothing.
    void operator()(Args... args) const {
        if (_call)
            _call(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(_call); }

    friend bool operator==(const Callback& a, const Callback& b) {
        if (a._identity == b._identity)
            return true;
        if (!a._identity || !b._identity)
            return false;
        return a._identity->Equals(*b._identity);
    }

private:
    template <class T, class O, class M>
    static std::function<void(Args...)> Bind(const T* target, O* object, M method) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            // The anchor outlives the object and reads null once it is deleted.
            auto anchor = static_cast<const engine::Object*>(target)->Anchor();
            return [anchor, object, method](Args... args) {
                if (anchor->target != nullptr)
                    (object->*method)(std::forward<Args>(args)...);
            };
        } else {
            return [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
        }
    }

    // Identity of a plain callable: only the same object (shared by copies) is equal.
    struct Identity {
        virtual ~Identity() = default;
        virtual bool Equals(const Identity& other) const { return this == &other; }
    };
    template <class M>
    struct MemberIdentity : Identity {
        MemberIdentity(const void* t, M m) : target(t), method(m) {}
        bool Equals(const Identity& other) const override {
            auto* o = dynamic_cast<const MemberIdentity*>(&other);
            return o != nullptr && o->target == target && o->method == method;
        }
        const void* target;
        M method;
    };

    std::function<void(Args...)> _call;
    std::shared_ptr<const Identity> _identity;
};

} // namespace game
