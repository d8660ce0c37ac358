#pragma once
// The game's pictures by resource path (the roster's characters, the themes' icons), read from
// their SVG sources under the assets folder.

#include <memory>
#include <string>

#include "engine/image/Image.h"

namespace game {

/// A picture's resource path names `<assets>/<path>.svg`, drawn by librsvg at its own size; a
/// `<path>.png` beside it is read when no SVG is there (a designer's quick export). Each path
/// is read once per runtime: the picture, or the absence of one, is kept, so a missing or broken
/// source writes one error and is not looked for again. Needs a live engine::Runtime.
class GamePictures {
public:
    /// The picture at `resourcePath`, or null when there is none (logged once, naming the path
    /// and why). The empty path (a roster entry without that picture) is null without a line.
    static std::shared_ptr<const engine::Image> Load(const std::string& resourcePath);
};

} // namespace game
