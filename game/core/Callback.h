#pragma once
// A callback that knows which operation on which target it calls, so that a listener can
// unregister with a freshly built callback and still find the one it registered.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace game {

/// Calls `void(Args...)`. Equality follows identity, not the call:
/// - built from a member function and a target: equal to every callback built from the same
///   member function on the same target, however often it is rebuilt;
/// - built from a free function: equal to every callback of the same function;
/// - built from any other callable (a lambda): equal only to its own copies;
/// - two empty callbacks are equal.
/// Copying costs one std::function copy and one reference-count increment.
template <class... Args>
class Callback {
public:
    Callback() = default;

    template <class T>
    Callback(T* target, void (T::*method)(Args...))
        : _call([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); }),
          _identity(std::make_shared<MemberIdentity<void (T::*)(Args...)>>(target, method)) {}

    template <class T>
    Callback(const T* target, void (T::*method)(Args...) const)
        : _call([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); }),
          _identity(std::make_shared<MemberIdentity<void (T::*)(Args...) const>>(target, method)) {}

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
