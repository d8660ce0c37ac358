#pragma once
// One FreeType face: character lookup, line metrics and glyph distance fields.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/FontLocator.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

/// Vertical metrics of a font at one pixel size, in pixels, y up from the baseline.
struct LineMetrics {
    float ascender = 0;   ///< top of the tallest glyphs above the baseline
    float descender = 0;  ///< bottom of the lowest glyphs, negative below the baseline
    float lineHeight = 0; ///< baseline-to-baseline distance the font asks for
};

/// A rasterised glyph: 8-bit signed distance rows from the top (see DistanceField.h for the
/// encoding), placed relative to the pen. The margin of `spread` pixels is included.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0;      ///< pixels from the pen to the bitmap's left edge
    int top = 0;       ///< pixels from the baseline up to the bitmap's top row
    float advance = 0; ///< unhinted, so it scales with the size
    std::vector<uint8_t> distance;
};

/// Owns an FT_Face of the text engine's FreeType library; not thread-safe, like the library.
class Font {
public:
    /// Opens `file`; null when FreeType cannot read it or it is not scalable.
    static std::unique_ptr<Font> Open(FT_LibraryRec_* library, const FontFile& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontFile& File() const { return _file; }
    /// The face's glyph for a character, 0 when the font has none.
    uint32_t GlyphIndex(char32_t codepoint) const;
    LineMetrics Metrics(int pixelSize);
    /// Pen adjustment in pixels between two glyphs of this font (negative pulls them together;
    /// 0 when the font has no kerning).
    float Kerning(uint32_t left, uint32_t right, int pixelSize);
    /// Renders a glyph's signed distance field at `pixelSize` with `spread` pixels of reach:
    /// FreeType's "sdf" renderer from the outline when `outlineSdf` (the library's spread is
    /// set to `spread`), else, or when that fails, from an anti-aliased bitmap. Unhinted, so
    /// one field serves every size it is drawn at. False when FreeType cannot load the glyph
    /// (the caller draws a box).
    bool RenderDistanceField(uint32_t glyphIndex, int pixelSize, int spread, bool outlineSdf, GlyphBitmap& out);

private:
    Font(FT_FaceRec_* face, FontFile file) : _face(face), _file(std::move(file)) {}
    bool SetSize(int pixelSize);

    FT_FaceRec_* _face;
    FontFile _file;
    int _pixelSize = 0;
};

} // namespace engine
