#pragma once
// One FreeType face: character lookup, line metrics and glyph coverage at a pixel size.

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

/// A rasterised glyph: 8-bit coverage rows from the top, placed relative to the pen.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0; ///< pixels from the pen to the bitmap's left edge
    int top = 0;  ///< pixels from the baseline up to the bitmap's top row
    float advance = 0;
    std::vector<uint8_t> coverage;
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
    /// Renders a glyph with anti-aliasing; false when FreeType fails (the caller draws a box).
    bool Render(uint32_t glyphIndex, int pixelSize, GlyphBitmap& out);

private:
    Font(FT_FaceRec_* face, FontFile file) : _face(face), _file(std::move(file)) {}
    bool SetSize(int pixelSize);

    FT_FaceRec_* _face;
    FontFile _file;
    int _pixelSize = 0;
};

} // namespace engine
