/*
 * Builds the configured pool copies from one coroutine, so the work is spread over frames.
 */
#include "game/level/PoolController.h"

#include "engine/core/ObjectPool.h"
#include "engine/core/Runtime.h"

namespace game {

void PoolController::Start() { StartCoroutine(Preload()); }

engine::Coroutine PoolController::Preload() {
    co_await engine::NextFrame();
    engine::ObjectPool& pool = GetRuntime().Pool();
    for (const SinglePoolObject& entry : _preloadPools) {
        int32_t count = 0;
        for (int32_t i = 0; i < entry.PreloadAmount; ++i) {
            pool.Preload(entry.Pool);
            ++_created;
            // A full batch waits even when it is the last: 4 copies at 2 a frame set _done one
            // frame after the fourth.
            if (++count >= entry.LoadAmountPerFrame) {
                co_await engine::NextFrame();
                count = 0;
            }
        }
    }
    _done = true;
}

} // namespace game
