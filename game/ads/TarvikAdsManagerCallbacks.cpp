/*
 * Hands out the event lists that belong to the current runtime; with no runtime on the calling
 * thread it logs an error and falls back to a set private to that thread.
 */
#include "game/ads/TarvikAdsManagerCallbacks.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace game {

TarvikAdsManagerCallbacks& TarvikAdsManagerCallbacks::Get() {
    if (engine::Runtime* runtime = engine::Runtime::Current())
        return runtime->Local<TarvikAdsManagerCallbacks>();
    engine::Log::Error("TarvikAdsManagerCallbacks: no runtime on this thread");
    thread_local TarvikAdsManagerCallbacks detached;
    return detached;
}

} // namespace game
