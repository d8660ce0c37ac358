#pragma once
// A picture for UI images: a CPU image (shared) and the part of it to draw.

#include <memory>
#include <string>

#include "engine/image/Image.h"

namespace engine::ui {

/// `rect` is in texture pixels with rows from the top, like engine::Image; an empty rect means
/// the whole texture. A sprite's native size in canvas units is its rect's pixel size.
struct Sprite {
    std::shared_ptr<const engine::Image> texture;
    int x = 0, y = 0, width = 0, height = 0;
    std::string name;

    static Sprite FromImage(std::shared_ptr<const engine::Image> image, std::string name = {}) {
        Sprite s;
        s.texture = std::move(image);
        s.name = std::move(name);
        return s;
    }
    bool Valid() const { return texture != nullptr && !texture->Empty(); }
    int PixelWidth() const { return width > 0 ? width : (texture ? texture->Width() : 0); }
    int PixelHeight() const { return height > 0 ? height : (texture ? texture->Height() : 0); }
};

} // namespace engine::ui
