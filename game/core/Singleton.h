#pragma once
// Base of a plain (non-scene) class with one shared instance, created on first read.

#include <memory>
#include <utility>

namespace game {

/// `T::Instance()` builds a T with its default constructor on first read. The instance may be
/// replaced with SetInstance (a null one is rebuilt on the next read), which is how tests start
/// from a fresh object.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!_instance)
            _instance = std::make_unique<T>();
        return *_instance;
    }
    static void SetInstance(std::unique_ptr<T> instance) { _instance = std::move(instance); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> _instance;
};

} // namespace game
