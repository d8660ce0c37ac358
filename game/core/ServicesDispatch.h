#pragma once
// Per-runtime registry of named broadcast channels, addressed by service type and name: a
// component adds a callback under a name, another that knows only the name raises it.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "game/core/BaseService.h"
#include "game/core/Singleton.h"

namespace game {

/// The type and the name together identify a channel, so one name under two types is two
/// channels. A channel exists from its first Add or Override until Remove, ExecuteAndRemove or
/// RemoveAll; raising a missing channel does nothing. The registry itself is main-thread only
/// (only a channel's Add and disposal are thread-safe). Each runtime has its own: it outlives
/// scenes, and listeners drop their channels when their scene goes.
class ServicesDispatch {
public:
    /// Finds or creates the channel and appends `callback`; disposing the result removes it.
    template <class T>
    static CallbackDisposable Add(const std::string& name, const Callback<T&>& callback) {
        return FindOrCreate<T>(name)->Add(callback);
    }
    /// Finds or creates the channel; `callback` replaces all of its callbacks.
    template <class T>
    static CallbackDisposable Override(const std::string& name, const Callback<T&>& callback) {
        return FindOrCreate<T>(name)->Override(callback);
    }
    /// Raises the channel with the service itself, if the channel exists. A callback that
    /// throws stops the rest and the exception reaches the caller.
    template <class T>
    static void Execute(const std::string& name) {
        // Held locally: a callback may remove the channel while it runs.
        if (std::shared_ptr<T> service = Find<T>(name))
            service->Execute();
    }
    template <class T>
    static void Execute(const std::string& name, T& value) {
        if (std::shared_ptr<T> service = Find<T>(name))
            service->Execute(value);
    }
    template <class T>
    static void ExecuteAndRemove(const std::string& name) {
        Execute<T>(name);
        Remove<T>(name);
    }
    template <class T>
    static void ExecuteAndRemove(const std::string& name, T& value) {
        Execute<T>(name, value);
        Remove<T>(name);
    }
    /// Drops the channel and every callback on it.
    template <class T>
    static void Remove(const std::string& name) {
        auto type = Services().find(std::type_index(typeid(T)));
        if (type != Services().end())
            type->second.erase(name);
    }
    template <class T>
    static bool HasService(const std::string& name) {
        return Find<T>(name) != nullptr;
    }
    /// Empties the registry: all types, all names.
    static void RemoveAll() { Services().clear(); }

private:
    template <class T>
    static std::shared_ptr<T> Find(const std::string& name) {
        static_assert(std::is_base_of_v<BaseService<T>, T>, "a service type derives from BaseService<T>");
        auto type = Services().find(std::type_index(typeid(T)));
        if (type == Services().end())
            return nullptr;
        auto it = type->second.find(name);
        if (it == type->second.end())
            return nullptr;
        return std::dynamic_pointer_cast<T>(it->second);
    }
    template <class T>
    static std::shared_ptr<T> FindOrCreate(const std::string& name) {
        if (std::shared_ptr<T> found = Find<T>(name))
            return found;
        auto created = std::make_shared<T>();
        Services()[std::type_index(typeid(T))][name] = created;
        return created;
    }

    using Channels = std::unordered_map<std::type_index,
                                        std::unordered_map<std::string, std::shared_ptr<BaseService<>>>>;
    struct Registry : Singleton<Registry> {
        Channels channels;
    };
    static Channels& Services() { return Registry::Instance().channels; }
};

} // namespace game
