#pragma once
// The texture glyphs are packed into as they are first needed: one byte per pixel in alpha
// (the glyphs' signed distance fields), white RGB.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/image/Image.h"

namespace engine {

/// A rectangle of atlas pixels, rows from the top.
struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Shelf-packed atlas. It grows (doubling, existing glyphs keep their pixel position) up to
/// `maxSize` on a side; when even that is full the owner clears it and bumps Generation(), which
/// tells every cached layout to fetch its glyphs again. Draw code therefore keeps pixel rects
/// and turns them into UVs with the current size at draw time.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int initialSize = 512, int maxSize = 4096);

    /// Copies `width` x `height` bytes (rows `pitch` apart) into a free spot with one pixel of
    /// clear (0: far outside any glyph) border. Nothing when the atlas is full at its largest size.
    std::optional<AtlasRect> Insert(int width, int height, const uint8_t* coverage, int pitch);
    /// Forgets every glyph; the picture keeps its size.
    void Clear();

    /// The picture to draw with (DrawCommand::alphaOnly and distanceField). Its address stays the same for the
    /// atlas's lifetime; only its pixels and size change.
    const Image& GetImage() const { return _image; }
    uint32_t Generation() const { return _generation; }

private:
    struct Shelf {
        int y, height, x;
    };
    bool Grow();

    Image _image;
    int _maxSize;
    std::vector<Shelf> _shelves;
    int _nextShelfY = 0;
    uint32_t _generation = 0;
};

} // namespace engine
