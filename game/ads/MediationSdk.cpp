/*
 * Finds the service holder in the current runtime, or per thread when there is none.
 */
#include "game/ads/MediationSdk.h"

#include "engine/core/Runtime.h"

namespace game {

MediationSdk& MediationSdk::Get() {
    if (engine::Runtime* runtime = engine::Runtime::Current())
        return runtime->Local<MediationSdk>();
    thread_local MediationSdk detached;
    return detached;
}

} // namespace game
