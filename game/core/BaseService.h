#pragma once
// Services of the named broadcast channels: BaseService<> is the common empty base the
// registry holds, BaseService<T> the multicast channel of a concrete service type T.

#include <memory>

#include "game/core/CallbackDisposable.h"
#include "game/core/CallbackList.h"

namespace game {

template <class T = void>
class BaseService;

/// Common base of every service, so that one registry holds channels of any type.
template <>
class BaseService<void> {
public:
    virtual ~BaseService() = default;
};

/// A channel whose callbacks take a T (T derives from BaseService<T>). Callbacks run in the
/// order they were added; one callback may be present more than once. Add and the removal a
/// disposable runs are safe from any thread (CallbackList); Override and Execute are for the
/// main thread.
template <class T>
class BaseService : public BaseService<> {
public:
    using ServiceCallback = Callback<T&>;

    BaseService() : _action(std::make_shared<CallbackList<T&>>()) {}

    /// Appends `callback`; disposing the result removes the last occurrence of it again.
    virtual CallbackDisposable Add(const ServiceCallback& callback) {
        _action->Add(callback);
        return MakeDisposable(callback);
    }
    /// Replaces every callback of the channel by `callback`.
    virtual CallbackDisposable Override(const ServiceCallback& callback) {
        _action->Reset(callback);
        return MakeDisposable(callback);
    }
    /// Calls every callback in order with this service. A callback that throws stops the rest
    /// and the exception reaches the caller.
    virtual void Execute() { _action->Invoke(static_cast<T&>(*this)); }
    /// Calls every callback in order with `value`.
    virtual void Execute(T& value) { _action->Invoke(value); }

    const CallbackList<T&>& Action() const { return *_action; }

private:
    CallbackDisposable MakeDisposable(const ServiceCallback& callback) {
        // Weak: a disposable kept after its channel was removed must do nothing.
        std::weak_ptr<CallbackList<T&>> list = _action;
        return CallbackDisposable([list, callback] {
            if (auto live = list.lock())
                live->RemoveLast(callback);
        });
    }

    std::shared_ptr<CallbackList<T&>> _action;
};

} // namespace game
