#pragma once
// Base of a plain (non-scene) class with one shared instance per runtime, created on first read.

#include <memory>
#include <utility>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/TypeName.h"

namespace game {

/// `T::Instance()` is the current runtime's T, built with its default constructor on first
/// read and destroyed with the runtime, so each runtime (each test, each worker of a tool)
/// starts from a fresh object and never sees another's. SetInstance replaces it (a null one is
/// rebuilt on the next read). Read with no runtime alive, it logs one error and answers with
/// an object of the reading thread that no runtime sees.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (engine::Runtime* runtime = engine::Runtime::Current())
            return runtime->Local<T>();
        return Detached();
    }
    static void SetInstance(std::unique_ptr<T> instance) {
        if (engine::Runtime* runtime = engine::Runtime::Current())
            runtime->SetLocal<T>(std::move(instance));
        else
            engine::Log::Error(TypeName<T>() + ".SetInstance was called while no engine is running");
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static T& Detached() {
        // Only reached by a misuse outside any runtime; kept per thread so it cannot race.
        thread_local std::unique_ptr<T> detached;
        if (!detached) {
            engine::Log::Error(TypeName<T>() + ".Instance was read while no engine is running");
            detached = std::make_unique<T>();
        }
        return *detached;
    }
};

} // namespace game
