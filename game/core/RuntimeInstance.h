#pragma once
// The handle behind a static `Instance()` accessor, kept per runtime.

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace game {

/// One weak handle to the current runtime's instance of a scene component T (the play scene's
/// controller, the loading screen, a MonoSingleton). It lives in the runtime
/// (`Runtime::Local`), so two runtimes on two threads never see each other's objects and a new
/// runtime starts with none. Reads null with no runtime, or once the object is gone.
template <class T>
class RuntimeInstance {
public:
    static T* Get() {
        engine::Runtime* runtime = engine::Runtime::Current();
        if (runtime == nullptr)
            return nullptr;
        auto* slot = runtime->FindLocal<RuntimeInstance<T>>();
        return slot != nullptr ? slot->_instance.Get() : nullptr;
    }
    /// Makes `instance` the current runtime's instance (ignored with no runtime).
    static void Set(T* instance) {
        if (engine::Runtime* runtime = engine::Runtime::Current())
            runtime->Local<RuntimeInstance<T>>()._instance = instance;
    }
    /// Forgets the current runtime's instance if it is `instance`.
    static void Clear(const T* instance) {
        engine::Runtime* runtime = engine::Runtime::Current();
        auto* slot = runtime != nullptr ? runtime->FindLocal<RuntimeInstance<T>>() : nullptr;
        if (slot != nullptr && slot->_instance.Get() == instance)
            slot->_instance.Reset();
    }

private:
    engine::Ref<T> _instance;
};

} // namespace game
