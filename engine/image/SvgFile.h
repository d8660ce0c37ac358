#pragma once
// Rasterizes SVG pictures through librsvg: vector sources a designer edits, turned into the
// RGBA8 pictures that textures and UI sprites draw.

#include <string>

#include "engine/image/Image.h"

namespace engine {

/// The SVG reader. A picture is drawn at its own size (the root's `width` and `height`, else its
/// `viewBox`) times `scale`, into straight (not premultiplied) 8-bit RGBA, rows from the top, like
/// every other Image. Files a picture refers to are looked up beside it only (librsvg's rule), and
/// nothing is fetched from a network. A missing, malformed or sizeless source is a false return
/// with one readable sentence in `error`, never a crash. Costs: allocates the picture plus one
/// cairo surface of the same size; about a millisecond for a 300 x 450 character.
class SvgFile {
public:
    /// Reads and rasterizes the file at `path`.
    static bool Read(const std::string& path, Image& out, std::string& error, float scale = 1.0f);
    /// The same on an SVG text in memory.
    static bool Decode(const std::string& text, Image& out, std::string& error, float scale = 1.0f);

    /// The largest side drawn: a picture asking for more is refused before any memory is taken.
    static constexpr int MAX_SIDE = 8192;
};

} // namespace engine
