/*
 * Draws the icons in code by testing sample points against simple shapes and averaging the hits
 * into pixels. The first getter called fills the whole cache, and later calls on the same runtime
 * return the sprites already there. Shapes are described in a square from -1 to 1 with y up, so
 * the same outline works at whatever picture size Draw is given.
 */
#include "game/screens/HomeScreenArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "game/screens/ResultScreenArt.h"

namespace game {

namespace {

using Shape = std::function<bool(glm::vec2)>; // p in [-1, 1]^2, y up

// Even-odd test: counts the edges crossed by a ray running from p towards +x, an odd count meaning
// inside. For the arrow at (0, 0), only the shaft's right edge at x = 0.3 lies to the right, so
// one crossing puts the point inside.
bool InPolygon(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the outline without repeating
    // its first point. The differing y tests also rule out a horizontal edge, so the division
    // below never has a zero divisor.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    return inside;
}
bool InCircle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) <= r; }
bool InBox(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }

// 4 x 4 samples per pixel give the shapes a soft edge without a vector library.
std::shared_ptr<engine::Image> Draw(int size, const std::function<engine::Color(glm::vec2)>& shade) {
    auto image = std::make_shared<engine::Image>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            engine::Color sum{0, 0, 0, 0};
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid within the pixel. For size 64 the
                    // first one is 0.125 pixels in, which maps to 0.125 / 64 x 2 - 1, about
                    // -0.996.
                    const glm::vec2 p{(x + (sx + 0.5f) / 4.0f) / size * 2.0f - 1.0f,
                                      (y + (sy + 0.5f) / 4.0f) / size * 2.0f - 1.0f};
                    const engine::Color c = shade(p);
                    // Missed samples stay out of the colour sum, so an edge pixel keeps the
                    // shape's full colour and only its alpha falls: 8 hits of 16 give alpha 0.5.
                    // The sample's alpha only decides hit or miss; a half-transparent shade would
                    // count as a full hit.
                    if (c.a > 0.0f) {
                        sum.r += c.r;
                        sum.g += c.g;
                        sum.b += c.b;
                        ++hits;
                    }
                }
            engine::Color out = hits > 0 ? engine::Color{sum.r / hits, sum.g / hits, sum.b / hits, hits / 16.0f}
                                         : engine::Color{1, 1, 1, 0};
            // Pictures are stored top row first.
            image->SetPixel(x, size - 1 - y, out);
        }
    image->MarkChanged();
    return image;
}

engine::Color White(bool in) { return in ? engine::Color::White() : engine::Color{1, 1, 1, 0}; }

// One set of sprites, held by the runtime so that they are shared within it.
struct ArtCache {
    engine::ui::Sprite arrow, stickman, coins, crown, hand, disc;
};

ArtCache& Cache() {
    // Used when no runtime is current on this thread; each thread then has its own set.
    thread_local ArtCache detached;
    engine::Runtime* runtime = engine::Runtime::Current();
    ArtCache& cache = runtime != nullptr ? runtime->Local<ArtCache>() : detached;
    // The arrow stands for the whole set, because all six sprites are filled in the same call. A
    // sprite added to the cache must be filled below this check as well.
    if (cache.arrow.Valid())
        return cache;
    const std::vector<glm::vec2> arrow{{0, 0.9f}, {0.75f, 0.1f}, {0.3f, 0.1f}, {0.3f, -0.85f},
                                       {-0.3f, -0.85f}, {-0.3f, 0.1f}, {-0.75f, 0.1f}};
    cache.arrow = engine::ui::Sprite::FromImage(Draw(64, [&](glm::vec2 p) { return White(InPolygon(arrow, p)); }));
    cache.stickman = engine::ui::Sprite::FromImage(Draw(64, [](glm::vec2 p) {
        const bool head = InCircle(p, {0, 0.62f}, 0.26f);
        const bool body = InBox(p, {-0.12f, -0.35f}, {0.12f, 0.35f});
        const bool arms = InPolygon({{-0.6f, 0.05f}, {-0.5f, 0.2f}, {0.5f, 0.2f}, {0.6f, 0.05f}}, p) ||
                          InBox(p, {-0.45f, 0.05f}, {0.45f, 0.25f});
        const bool legs = InPolygon({{-0.12f, -0.3f}, {0.0f, -0.3f}, {-0.3f, -0.95f}, {-0.48f, -0.9f}}, p) ||
                          InPolygon({{0.12f, -0.3f}, {0.0f, -0.3f}, {0.3f, -0.95f}, {0.48f, -0.9f}}, p);
        return White(head || body || arms || legs);
    }));
    cache.coins = engine::ui::Sprite::FromImage(Draw(64, [](glm::vec2 p) {
        // Coins are tested from the top one down, at y = 0.4, -0.05 and -0.5, and the first hit
        // wins. They are 0.64 high but only 0.45 apart, so this order is what makes an upper coin
        // cover the one below.
        for (int i = 2; i >= 0; --i) {
            const glm::vec2 c{0.0f, -0.5f + 0.45f * i};
            // Dividing by the half-width and half-height turns the flat ellipse into a unit
            // circle, so one length gives both the outline (1.0) and the start of the darker rim
            // (0.7).
            const glm::vec2 d{(p.x - c.x) / 0.8f, (p.y - c.y) / 0.32f};
            if (glm::length(d) <= 1.0f) {
                engine::Color face = glm::length(d) < 0.7f ? ResultScreenArt::COIN : engine::Color::FromHex(0xD98A14);
                return face;
            }
        }
        return engine::Color{1, 1, 1, 0};
    }));
    const std::vector<glm::vec2> crown{{-0.8f, 0.2f}, {-0.8f, 0.85f}, {-0.4f, 0.45f}, {0.0f, 0.95f},
                                       {0.4f, 0.45f}, {0.8f, 0.85f}, {0.8f, 0.2f}};
    cache.crown = engine::ui::Sprite::FromImage(Draw(96, [&](glm::vec2 p) {
        // The crown is tested before the face because they overlap: the face reaches up to y =
        // 0.25 and the crown starts at 0.2.
        if (InPolygon(crown, p))
            return engine::Color::FromHex(0xFFD75E);
        const bool face = InCircle(p, {0, -0.3f}, 0.55f);
        const bool eye = InCircle(p, {-0.22f, -0.25f}, 0.13f) || InCircle(p, {0.22f, -0.25f}, 0.13f);
        const bool mouth = InBox(p, {-0.25f, -0.6f}, {0.25f, -0.52f});
        // Eyes and mouth are holes, not dark paint, so whatever lies behind the icon shows through
        // them.
        if (face && !eye && !mouth)
            return engine::Color::White();
        return engine::Color{1, 1, 1, 0};
    }));
    cache.hand = engine::ui::Sprite::FromImage(Draw(64, [](glm::vec2 p) {
        // The circle at the top of the box rounds off the fingertip.
        const bool finger = InBox(p, {-0.12f, -0.1f}, {0.12f, 0.85f}) || InCircle(p, {0, 0.85f}, 0.12f);
        const bool palm = InBox(p, {-0.45f, -0.8f}, {0.4f, 0.0f}) || InCircle(p, {-0.45f, -0.1f}, 0.14f);
        return White(finger || palm);
    }));
    cache.disc = ResultScreenArt::Disc();
    return cache;
}

} // namespace

engine::ui::Sprite HomeScreenArt::Arrow() { return Cache().arrow; }
engine::ui::Sprite HomeScreenArt::Stickman() { return Cache().stickman; }
engine::ui::Sprite HomeScreenArt::CoinStack() { return Cache().coins; }
engine::ui::Sprite HomeScreenArt::Crown() { return Cache().crown; }
engine::ui::Sprite HomeScreenArt::Hand() { return Cache().hand; }
engine::ui::Sprite HomeScreenArt::Disc() { return Cache().disc; }

} // namespace game
