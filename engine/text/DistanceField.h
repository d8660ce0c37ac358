#pragma once
// Signed distance fields from coverage bitmaps, for glyphs FreeType cannot outline (box
// stand-ins, bitmap-only glyphs) and for tests.

#include <cstdint>
#include <vector>

namespace engine {

/// A distance field in the encoding of FreeType's "sdf" renderer, which the text shader reads:
/// 128 on the outline, rising by 128 / `spread` per pixel inwards and falling as much per pixel
/// outwards, clamped to 0..255. It has `spread` pixels of margin on every side of the source.
struct DistanceFieldBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> values; ///< rows from the top, `width` apart
};

/// Pixels with coverage of at least half are inside; partly covered pixels place the outline
/// inside their own pixel by their coverage, the others measure to the nearest pixel of the
/// other side (searched within `spread` + 1 pixels). O(pixels x spread^2): meant for glyph-sized
/// pictures.
DistanceFieldBitmap DistanceFieldFromCoverage(const uint8_t* coverage, int width, int height, int pitch,
                                              int spread);

} // namespace engine
