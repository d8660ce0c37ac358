/*
 * Turns an 8-bit coverage bitmap into a signed distance field by direct search. Each output pixel
 * is mapped back to a source position, classed as inside or outside, and given a distance to the
 * outline in pixels, which is then scaled around 128 and clamped to a byte. It keeps no state
 * between calls and only reads the caller's buffer.
 */
#include "engine/text/DistanceField.h"

#include <algorithm>
#include <cmath>

namespace engine {

DistanceFieldBitmap DistanceFieldFromCoverage(const uint8_t* coverage, int width, int height, int pitch,
                                              int spread) {
    DistanceFieldBitmap out;
    spread = std::max(spread, 1);
    width = std::max(width, 0);
    height = std::max(height, 0);
    out.width = width + 2 * spread;
    out.height = height + 2 * spread;
    // With an empty source the result is still a margin-sized bitmap of zeros, and `coverage` is
    // not read.
    out.values.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    auto at = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return coverage[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)];
    };
    // One pixel past the spread is enough: when the search finds nothing, a distance of `reach`
    // already clamps to 0 or 255. With a spread of 4, 5 pixels at 32 each give 128 - 160 or 128 +
    // 160.
    const int reach = spread + 1;
    const float perPixel = 128.0f / static_cast<float>(spread);
    for (int oy = 0; oy < out.height; ++oy)
        for (int ox = 0; ox < out.width; ++ox) {
            const int x = ox - spread, y = oy - spread;
            const int c = at(x, y);
            const bool inside = c >= 128;
            float signedDistance;
            if (c > 0 && c < 255) {
                // The outline crosses this pixel: its coverage says how far in it lies.
                signedDistance = static_cast<float>(c) / 255.0f - 0.5f;
            } else {
                float nearest = static_cast<float>(reach);
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const int other = at(x + dx, y + dy);
                        if ((other >= 128) == inside && !(other > 0 && other < 255))
                            continue;
                        // A partly covered neighbour holds the outline inside itself; a fully
                        // opposite one has it on the shared border half a pixel short of its centre.
                        float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                        // For a neighbour covered 0.8, an inside pixel adds 0.3, since the outline
                        // lies past that neighbour's centre; an outside pixel subtracts 0.3.
                        if (other > 0 && other < 255)
                            d += inside ? static_cast<float>(other) / 255.0f - 0.5f
                                        : 0.5f - static_cast<float>(other) / 255.0f;
                        else
                            d -= 0.5f;
                        nearest = std::min(nearest, std::max(d, 0.0f));
                    }
                signedDistance = inside ? nearest : -nearest;
            }
            const float v = std::clamp(128.0f + signedDistance * perPixel, 0.0f, 255.0f);
            out.values[static_cast<size_t>(oy) * static_cast<size_t>(out.width) + static_cast<size_t>(ox)] =
                static_cast<uint8_t>(std::lround(v));
        }
    return out;
}

} // namespace engine
