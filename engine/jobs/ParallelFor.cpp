/*
 * Reports TBB's current parallelism cap, which live global_control objects can lower.
 */
#include "engine/jobs/ParallelFor.h"

#include <oneapi/tbb/global_control.h>

namespace engine {

size_t ParallelismLimit() {
    return oneapi::tbb::global_control::active_value(oneapi::tbb::global_control::max_allowed_parallelism);
}

} // namespace engine
