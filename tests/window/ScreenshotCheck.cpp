// Checks a window-mode screenshot of the render test scene: a real picture, not blank, with
// both crowd colours, the sign and button, and white text in many pixels. Prints what it counted.
#include <cstdio>
#include <set>
#include <string>

#include "engine/image/Image.h"
#include "engine/image/PngFile.h"
#include "game/content/RenderTestScene.h"

namespace {

constexpr double MIN_CROWD_SHARE = 0.02;   ///< of all pixels, per crowd colour
constexpr double MIN_BUTTON_SHARE = 0.005; ///< the green gate sign and button
constexpr size_t MIN_DISTINCT_COLOURS = 64;
constexpr size_t MIN_TEXT_PIXELS = 400; ///< white glyph pixels: the labels and the gate number

/// Same hue family as `ref`: the dominant channel matches and stands clear of the others.
bool Matches(const engine::Color& c, const float ref[3]) {
    int dominant = ref[0] > ref[2] ? 0 : 2;
    float v[3] = {c.r, c.g, c.b};
    float d = v[dominant];
    return d > 0.45f && d - v[1] > 0.25f && d - v[2 - dominant] > 0.3f;
}

bool Green(const engine::Color& c) {
    return c.g > 0.5f && c.g - c.r > 0.25f && c.g - c.b > 0.25f;
}

/// Only the text is drawn near-white: the sky and fog are pale blue-grey, the road grey.
bool TextWhite(const engine::Color& c) {
    return c.r > 0.93f && c.g > 0.93f && c.b > 0.93f;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png\n");
        return 64;
    }
    engine::Image img;
    std::string error;
    if (!engine::PngFile::Read(argv[1], img, error)) {
        std::fprintf(stderr, "screenshot_check: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    size_t total = static_cast<size_t>(img.Width()) * static_cast<size_t>(img.Height());
    size_t left = 0, right = 0, green = 0, text = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            engine::Color c = img.GetPixel(x, y);
            left += Matches(c, game::RenderTestColors::LEFT);
            right += Matches(c, game::RenderTestColors::RIGHT);
            green += Green(c);
            text += TextWhite(c);
            if (colours.size() <= MIN_DISTINCT_COLOURS * 4)
                colours.insert(c.ToRgba8());
        }
    std::printf("screenshot_check: %dx%d, %zu+ colours, blue crowd %.1f%%, red crowd %.1f%%, sign and button "
                "%.1f%%, text %zu pixels\n",
                img.Width(), img.Height(), colours.size(), 100.0 * left / total, 100.0 * right / total,
                100.0 * green / total, text);
    bool ok = true;
    if (img.Width() < 100 || img.Height() < 100) {
        std::fprintf(stderr, "screenshot_check: picture too small\n");
        ok = false;
    }
    if (colours.size() < MIN_DISTINCT_COLOURS) {
        std::fprintf(stderr, "screenshot_check: the picture is (nearly) blank\n");
        ok = false;
    }
    if (left < total * MIN_CROWD_SHARE || right < total * MIN_CROWD_SHARE) {
        std::fprintf(stderr, "screenshot_check: one of the crowd colours is missing\n");
        ok = false;
    }
    if (green < total * MIN_BUTTON_SHARE) {
        std::fprintf(stderr, "screenshot_check: the gate sign and button are missing\n");
        ok = false;
    }
    if (text < MIN_TEXT_PIXELS) {
        std::fprintf(stderr, "screenshot_check: no text was drawn\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
