#pragma once
// The shapes of road segment: a full road, or a road with a gap along its left or right side.

#include <cstdint>

namespace game {

enum class SegmentType : int32_t {
    straight = 0,
    leftHole = 1,  ///< a strip along the left (-x) side is missing
    rightHole = 2, ///< a strip along the right (+x) side is missing
};

} // namespace game
