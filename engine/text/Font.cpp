/*
 * Wraps a FreeType face and turns its fixed-point results into pixel floats and tightly packed
 * byte rows. Work that depends on size goes through SetSize, which remembers the face's current
 * size in `_pixelSize`, so calls at different sizes can be mixed. Glyph rendering tries the
 * outline first and falls back to coverage passed through DistanceFieldFromCoverage. The face has
 * one glyph slot that the next load overwrites, so pixels are copied out before returning.
 */
#include "engine/text/Font.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/text/DistanceField.h"

namespace engine {

std::unique_ptr<Font> Font::Open(FT_LibraryRec_* library, const FontFile& file) {
    if (library == nullptr)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.faceIndex, &face) != 0 || face == nullptr)
        return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    FontFile named = file;
    if (named.family.empty() && face->family_name != nullptr)
        named.family = face->family_name;
    return std::unique_ptr<Font>(new Font(face, std::move(named)));
}

// FreeType frees the remaining faces when their library is closed, so a Font has to be destroyed
// before the library it was opened with.
Font::~Font() {
    FT_Done_Face(_face);
}

uint32_t Font::GlyphIndex(char32_t codepoint) const {
    return FT_Get_Char_Index(_face, static_cast<FT_ULong>(codepoint));
}

// `_pixelSize` starts at 0 and requests are raised to at least 1, so the first call always reaches
// FreeType. A failed call leaves the remembered size alone, so asking for the failed size again
// retries.
bool Font::SetSize(int pixelSize) {
    pixelSize = std::max(pixelSize, 1);
    if (pixelSize == _pixelSize)
        return true;
    if (FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return false;
    _pixelSize = pixelSize;
    return true;
}

LineMetrics Font::Metrics(int pixelSize) {
    LineMetrics m;
    if (!SetSize(pixelSize)) {
        m.ascender = 0.8f * static_cast<float>(pixelSize);
        m.descender = -0.2f * static_cast<float>(pixelSize);
        m.lineHeight = 1.2f * static_cast<float>(pixelSize);
        return m;
    }
    const FT_Size_Metrics& sm = _face->size->metrics;
    // FreeType gives these in 26.6 fixed point, 64 units to a pixel: 1216 becomes 19.
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.descender = static_cast<float>(sm.descender) / 64.0f;
    m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    if (m.lineHeight <= 0)
        m.lineHeight = m.ascender - m.descender;
    return m;
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) {
    if (!FT_HAS_KERNING(_face) || left == 0 || right == 0 || !SetSize(pixelSize))
        return 0.0f;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(_face, left, right, FT_KERNING_DEFAULT, &delta) != 0)
        return 0.0f;
    return static_cast<float>(delta.x) / 64.0f;
}

bool Font::RenderDistanceField(uint32_t glyphIndex, int pixelSize, int spread, bool outlineSdf,
                               GlyphBitmap& out) {
    out = GlyphBitmap{};
    if (!SetSize(pixelSize))
        return false;
    if (FT_Load_Glyph(_face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = _face->glyph;
    // This advance is 16.16 fixed point: 786432 is 12 pixels. It is read before any rendering, so
    // the blank and fallback paths return it too.
    out.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0)
        return true; // blank (a space): advance only
    const bool fromOutline = outlineSdf && slot->format == FT_GLYPH_FORMAT_OUTLINE &&
                             FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) == 0 &&
                             slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    if (fromOutline) {
        const FT_Bitmap& bm = slot->bitmap;
        out.left = slot->bitmap_left;
        out.top = slot->bitmap_top;
        out.width = static_cast<int>(bm.width);
        out.height = static_cast<int>(bm.rows);
        out.distance.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        for (int y = 0; y < out.height; ++y) {
            const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            std::copy(row, row + out.width,
                      out.distance.begin() + static_cast<ptrdiff_t>(y) * static_cast<ptrdiff_t>(out.width));
        }
        return true;
    }
    // No outline field: coverage first, then its distance field.
    if (FT_Load_Glyph(_face, glyphIndex, FT_LOAD_NO_HINTING) != 0)
        return false;
    // The second load replaces whatever the outline attempt left in the slot. It also permits
    // embedded bitmaps, so the slot may already hold one and need no rendering.
    slot = _face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bm = slot->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w <= 0 || h <= 0)
        return true;
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        uint8_t* dst = coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            // Mono rows pack eight pixels per byte, leftmost in the highest bit: x = 10 tests 0x20
            // in byte 1.
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                dst[x] = row[x];
            else if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    DistanceFieldBitmap field = DistanceFieldFromCoverage(coverage.data(), w, h, w, spread);
    // The margin moves the origin outwards: with a spread of 8, left 1 becomes -7 and top 20
    // becomes 28. This needs a spread of at least 1, because DistanceFieldFromCoverage raises
    // smaller values to 1.
    out.left = slot->bitmap_left - spread;
    out.top = slot->bitmap_top + spread;
    out.width = field.width;
    out.height = field.height;
    out.distance = std::move(field.values);
    return true;
}

} // namespace engine
