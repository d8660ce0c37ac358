#pragma once
// The level checker's picture of the difficulty curve: survivors at the ending and the coins
// paid, per level, for both bots; lost levels marked on the axis.

#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace app {

struct LevelCheckResult;

/// Draws on the CPU (a PNG through libpng, text from the machine's fonts) or writes an SVG when
/// the file name ends in ".svg".
class LevelCheckPlot {
public:
    static constexpr int WIDTH = 1200;
    static constexpr int HEIGHT = 760;

    /// Writes the picture; false with `error` when the file cannot be written or nothing to plot.
    static bool Write(const std::string& path, const std::vector<LevelCheckResult>& results, std::string& error);
    /// The PNG's picture.
    static engine::Image Draw(const std::vector<LevelCheckResult>& results);
    /// The SVG text.
    static std::string Svg(const std::vector<LevelCheckResult>& results);
};

} // namespace app
