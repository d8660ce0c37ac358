/*
 * Packs glyph bitmaps into one growing RGBA picture, on horizontal shelves filled from left to
 * right. Insert tries the existing shelves, then opens a new one below them, then calls Grow and
 * tries again. Growing keeps the pixel positions of earlier rectangles, while Clear gives them all
 * up and raises `_generation`.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// A blank column and row after each glyph keep filtered sampling at its edge from picking up the
// next glyph.
constexpr int PADDING = 1;
}

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize) : _maxSize(std::max(maxSize, 16)) {
    initialSize = std::clamp(initialSize, 16, _maxSize);
    _image.Resize(initialSize, initialSize, Color(1, 1, 1, 0));
}

void GlyphAtlas::Clear() {
    _shelves.clear();
    _nextShelfY = 0;
    _image.Resize(_image.Width(), _image.Height(), Color(1, 1, 1, 0));
    ++_generation;
}

// Doubles one side at a time, height first while the picture is no taller than wide: 256x256
// becomes 256x512, then 512x512.
bool GlyphAtlas::Grow() {
    int w = _image.Width(), h = _image.Height();
    int nw = w, nh = h;
    if (h <= w && h * 2 <= _maxSize)
        nh = h * 2;
    else if (w * 2 <= _maxSize)
        nw = w * 2;
    else if (h * 2 <= _maxSize)
        nh = h * 2;
    else
        return false;
    // Resize the same picture in place so its version only ever goes up: a renderer that
    // caches the upload by version then always sees the change.
    const std::vector<uint8_t> old = _image.Pixels();
    _image.Resize(nw, nh, Color(1, 1, 1, 0));
    auto& dst = _image.MutablePixels();
    // Rows are copied singly because widening changes where they start: row 1 moves from byte 1024
    // to 2048 when 256 pixels become 512.
    for (int y = 0; y < h; ++y)
        std::memcpy(dst.data() + static_cast<size_t>(y) * static_cast<size_t>(nw) * 4,
                    old.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4,
                    static_cast<size_t>(w) * 4);
    _image.MarkChanged();
    return true;
}

std::optional<AtlasRect> GlyphAtlas::Insert(int width, int height, const uint8_t* coverage, int pitch) {
    const int needW = width + PADDING, needH = height + PADDING;
    if (width <= 0 || height <= 0 || needW > _maxSize || needH > _maxSize)
        return std::nullopt;
    // Each pass returns or doubles a side, so the loop ends at the latest when the size limit
    // stops Grow.
    for (;;) {
        Shelf* chosen = nullptr;
        for (auto& shelf : _shelves) {
            // A shelf much taller than the glyph would waste its height; leave it to taller ones.
            if (needH <= shelf.height && needH * 2 >= shelf.height && shelf.x + needW <= _image.Width()) {
                // The first fitting shelf wins. A shelf of height 20 takes padded heights from 10
                // to 20.
                chosen = &shelf;
                break;
            }
        }
        if (chosen == nullptr && _nextShelfY + needH <= _image.Height() && needW <= _image.Width()) {
            _shelves.push_back({_nextShelfY, needH, 0});
            _nextShelfY += needH;
            chosen = &_shelves.back();
        }
        if (chosen != nullptr) {
            AtlasRect rect{chosen->x, chosen->y, width, height};
            chosen->x += needW;
            const int atlasW = _image.Width();
            auto& px = _image.MutablePixels();
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    size_t i = (static_cast<size_t>(rect.y + y) * static_cast<size_t>(atlasW) +
                                static_cast<size_t>(rect.x + x)) *
                               4;
                    // Only alpha is written; the colour stays white from the Resize fill.
                    px[i + 3] = coverage[static_cast<size_t>(y) * static_cast<size_t>(pitch) +
                                         static_cast<size_t>(x)];
                }
            _image.MarkChanged();
            return rect;
        }
        if (!Grow())
            return std::nullopt;
    }
}

} // namespace engine
