#pragma once
// The shared random generator of one runtime: seeded, so headless runs repeat exactly.

#include <cstdint>
#include <random>

namespace engine {

/// Uniform random values. Range(int, int) excludes its maximum; the float forms include it.
class Random {
public:
    explicit Random(uint64_t seed = 1) : _engine(seed) {}
    void Seed(uint64_t seed) { _engine.seed(seed); }
    /// Uniform in [0, 1].
    float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_engine); }
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive)
            return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(_engine);
    }
    /// Uniform in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive)
            return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(_engine);
    }
    std::mt19937_64& Engine() { return _engine; }

private:
    std::mt19937_64 _engine;
};

} // namespace engine
