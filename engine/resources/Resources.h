#pragma once
// Game resources by path. (Filled in by the resources service.)

namespace engine {

class Resources {
public:
    Resources() = default;
};

} // namespace engine
