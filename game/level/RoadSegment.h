#pragma once
// One piece of a level's road: which segment template to lay and how long to stretch it.

#include <cstdint>
#include <string>

namespace game {

struct RoadSegment {
    /// Resource path of a template whose root carries a RoadSegmentController
    /// ("RoadSegments/Straight"); empty for a gap of `Length` units with no road.
    std::string Segment;
    /// Length of this piece along the forward (z) axis, in world units.
    int32_t Length = 0;

    template <class V>
    void Visit(V& v) {
        v("Segment", Segment);
        v("Length", Length);
    }

    friend bool operator==(const RoadSegment&, const RoadSegment&) = default;
};

} // namespace game
