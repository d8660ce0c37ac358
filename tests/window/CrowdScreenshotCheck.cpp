// Checks the crowd screenshot: a large part of the frame shows the crowd's blue bodies, which
// neither the navy sky nor the grey road can pass for.
#include <cstdio>
#include <string>

#include "engine/image/Image.h"
#include "engine/image/PngFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crowd_screenshot_check FILE.png\n");
        return 2;
    }
    engine::Image img;
    std::string error;
    if (!engine::PngFile::Read(argv[1], img, error)) {
        std::fprintf(stderr, "crowd_screenshot_check: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    long crowd = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            engine::Color c = img.GetPixel(x, y);
            crowd += (c.b > 0.6f && c.r < 0.35f && c.b > c.g + 0.15f) ? 1 : 0;
        }
    double share = 100.0 * static_cast<double>(crowd) / (static_cast<double>(img.Width()) * img.Height());
    std::printf("crowd_screenshot_check: %dx%d, crowd bodies on %.1f%% of the frame\n", img.Width(),
                img.Height(), share);
    return share >= 2.0 ? 0 : 1;
}
