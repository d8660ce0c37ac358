/*
 * Advancing the epoch makes old marks stale at once, without visiting the transforms; leaving
 * blanks an entry in place.
 */
#include "engine/core/TransformJournal.h"

namespace engine {

void TransformJournal::Clear() {
    _entries.clear();
    ++_epoch;
}

void TransformJournal::Forget(const Transform& transform, uint64_t& mark) {
    if (mark != _epoch)
        return;
    mark = 0;
    for (Entry& e : _entries)
        if (e.transform == &transform)
            e.transform = nullptr;
}

} // namespace engine
