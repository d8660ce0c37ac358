#pragma once
// Which of the 32 physics layers collide with which: one bit per layer pair, symmetric.

#include <array>
#include <cstdint>

namespace engine {

/// Every layer pair collides until told otherwise. Row `a` is the mask of layers that layer `a`
/// touches; the matrix stays symmetric. Layers outside 0..31 are rejected by the callers.
class LayerCollisionMatrix {
public:
    static constexpr int LAYER_COUNT = 32;

    LayerCollisionMatrix() { _rows.fill(0xFFFFFFFFu); }

    static bool IsValidLayer(int layer) { return layer >= 0 && layer < LAYER_COUNT; }

    void SetIgnore(int a, int b, bool ignore) {
        if (ignore) {
            _rows[a] &= ~Bit(b);
            _rows[b] &= ~Bit(a);
        } else {
            _rows[a] |= Bit(b);
            _rows[b] |= Bit(a);
        }
    }
    bool Ignores(int a, int b) const { return (_rows[a] & Bit(b)) == 0; }
    bool Collides(int a, int b) const { return (_rows[a] & Bit(b)) != 0; }
    /// Layers that `layer` collides with, as a bit mask.
    uint32_t Mask(int layer) const { return _rows[layer]; }

    static uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }

private:
    std::array<uint32_t, LAYER_COUNT> _rows{};
};

} // namespace engine
