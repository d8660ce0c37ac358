#pragma once
// What a multiplier gate does to the crowd: add its value, or multiply the count by it.

#include <cstdint>

namespace game {

/// Stored in level records as its integer value.
enum class GateType : int32_t { Add = 0, Multiply = 1 };

} // namespace game
