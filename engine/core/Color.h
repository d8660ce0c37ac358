/*
 * Stores a colour as four floats, with presets, arithmetic, interpolation and conversion from hex
 * and to packed bytes. The operators and LerpUnclamped keep whatever range results, while ToRgba8
 * clamps, so intermediate values may leave [0, 1] until they are packed. Neither conversion
 * applies a gamma curve.
 */
#pragma once
// Linear RGBA colour with components in [0, 1].

#include <algorithm>
#include <cstdint>

namespace engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    /// From 0xRRGGBB or, with `hasAlpha`, 0xRRGGBBAA.
    static constexpr Color FromHex(uint32_t hex, bool hasAlpha = false) {
        // Both forms end up as 0xRRGGBBAA: 0xFF8000 becomes 0xFF8000FF, giving about (1, 0.502, 0,
        // 1). The shift also discards anything above the low 24 bits.
        if (!hasAlpha)
            hex = (hex << 8) | 0xFFu;
        return Color(((hex >> 24) & 0xFF) / 255.0f, ((hex >> 16) & 0xFF) / 255.0f,
                     ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f);
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    /// Component-wise interpolation, `t` clamped to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return LerpUnclamped(from, to, t);
    }
    // Extrapolates when `t` is outside [0, 1]: a component going from 0 to 1 reads 1.5 at t = 1.5.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too: an opaque colour times 0.5 has alpha 0.5.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color& o) const = default;

    /// 8-bit RGBA packed as 0xAABBGGRR (byte order r, g, b, a in memory on little-endian).
    uint32_t ToRgba8() const {
        // Clamping comes before the cast because converting an out-of-range float to unsigned is
        // undefined; adding 0.5 rounds to nearest, so 0.5 gives 128, not 127.
        auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return q(r) | (q(g) << 8) | (q(b) << 16) | (q(a) << 24);
    }
};

} // namespace engine
