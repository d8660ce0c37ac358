#pragma once
// Base of a scene component with one shared instance per type, found in the loaded scenes or
// created on demand.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/RuntimeInstance.h"
#include "game/core/TypeName.h"

namespace game {

/// `class SoundManager : public MonoSingleton<SoundManager>`. The instance is a weak handle
/// kept per runtime (`RuntimeInstance<T>`): it reads absent once its object is destroyed or its
/// scene unloaded, and another runtime has its own. A component of T that
/// is created while the engine runs becomes the instance (a later one replaces an earlier
/// one; none is destroyed). A T overriding Awake calls MonoSingleton<T>::Awake first.
template <class T>
class MonoSingleton : public engine::Component {
public:
    /// Whether the stored instance is a live component.
    static bool HasInstance() { return RuntimeInstance<T>::Get() != nullptr; }
    /// The stored instance if live, else null.
    static T* TryGetInstance() { return RuntimeInstance<T>::Get(); }
    /// The stored instance without any lookup (null once it is gone).
    static T* Current() { return RuntimeInstance<T>::Get(); }
    /// The stored instance; if there is none, the first active T of the loaded scenes; if
    /// there is none either, a new T on a new object named TypeName<T>() + "_AutoCreated".
    /// Null (and an error logged) only when no engine runs. O(objects) when it has to look.
    static T* Instance() {
        if (T* live = RuntimeInstance<T>::Get())
            return live;
        engine::Runtime* runtime = engine::Runtime::Current();
        if (runtime == nullptr) {
            engine::Log::Error(TypeName<T>() + ".Instance was read while no engine is running");
            return nullptr;
        }
        engine::World& world = runtime->GetWorld();
        T* found = world.FindObjectOfType<T>();
        if (found == nullptr) {
            engine::GameObject* object = world.CreateGameObject(TypeName<T>() + "_AutoCreated");
            found = object->AddComponent<T>();
        }
        RuntimeInstance<T>::Set(found); // Awake may not have run yet if a scene build is in progress
        return found;
    }

protected:
    /// Created: the new component becomes the instance.
    void Awake() override {
        RuntimeInstance<T>::Set(static_cast<T*>(this));
    }
};

} // namespace game
