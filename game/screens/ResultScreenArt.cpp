#include "game/screens/ResultScreenArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/image/Image.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {

// The pictures of one runtime, drawn on first use.
struct ArtCache {
    engine::ui::Sprite coin;
    engine::ui::Sprite disc;
    engine::ui::Sprite glow;
    engine::ui::Sprite rays;
};

// Fills a size x size picture from `shade(r)`, r being the distance from the centre in radii.
std::shared_ptr<engine::Image> Radial(int size, const std::function<engine::Color(float, float, float)>& shade) {
    auto image = std::make_shared<engine::Image>(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            image->SetPixel(x, y, shade(std::sqrt(dx * dx + dy * dy), dx, dy));
        }
    image->MarkChanged();
    return image;
}

// 1 inside, 0 outside, a one-pixel ramp at radius 1 of a picture `size` pixels wide.
float Edge(float r, int size) {
    const float pixel = 2.0f / static_cast<float>(size);
    return std::clamp((1.0f - r) / pixel, 0.0f, 1.0f);
}

ArtCache& Cache() {
    // Outside any runtime (a tool drawing one picture) the pictures belong to the thread.
    thread_local ArtCache detached;
    engine::Runtime* runtime = engine::Runtime::Current();
    ArtCache& cache = runtime != nullptr ? runtime->Local<ArtCache>() : detached;
    if (cache.coin.Valid())
        return cache;
    cache.coin = engine::ui::Sprite::FromImage(
        Radial(64,
               [](float r, float dx, float dy) {
                   const engine::Color face = ResultScreenArt::COIN;
                   const engine::Color rim = engine::Color::FromHex(0xD98A14);
                   engine::Color c = r < 0.72f ? face : rim;
                   // A light spot up and to the left sells the metal.
                   const float spot = std::max(0.0f, 1.0f - std::hypot(dx + 0.3f, dy + 0.3f) / 0.35f);
                   c = engine::Color::Lerp(c, ResultScreenArt::COIN_LIGHT, spot * 0.8f);
                   c.a = std::clamp((1.0f - r) / 0.08f, 0.0f, 1.0f);
                   return c;
               }),
        "Coin");
    cache.disc = engine::ui::Sprite::FromImage(
        Radial(128, [](float r, float, float) { return engine::Color{1, 1, 1, Edge(r, 128)}; }), "Disc");
    cache.glow = engine::ui::Sprite::FromImage(
        Radial(128,
               [](float r, float, float) {
                   const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                   return engine::Color{1, 1, 1, a * a};
               }),
        "Glow");
    cache.rays = engine::ui::Sprite::FromImage(
        Radial(256,
               [](float r, float dx, float dy) {
                   constexpr float RAYS = 12.0f;
                   const float turn = std::atan2(dy, dx) / 6.2831853f * RAYS;
                   const float wave = 0.5f + 0.5f * std::cos((turn - std::floor(turn)) * 6.2831853f);
                   const float ray = std::clamp((wave - 0.45f) / 0.2f, 0.0f, 1.0f);
                   const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
                   return engine::Color{1, 1, 1, ray * fade * (0.35f + 0.65f * fade)};
               }),
        "Rays");
    return cache;
}

} // namespace

engine::ui::Sprite ResultScreenArt::Coin() {
    return Cache().coin;
}

engine::ui::Sprite ResultScreenArt::Disc() {
    return Cache().disc;
}

engine::ui::Sprite ResultScreenArt::Glow() {
    return Cache().glow;
}

engine::ui::Sprite ResultScreenArt::Rays() {
    return Cache().rays;
}

} // namespace game
