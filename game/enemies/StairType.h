#pragma once
// How far a stair ending goes: up to x5.0, or on to x10.0.

#include <cstdint>

namespace game {

enum class StairType : int32_t {
    x5 = 0,
    x10 = 1,
};

} // namespace game
