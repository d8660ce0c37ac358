/*
 * Turns a picture path or a stage number into a UI sprite, falling back to a figure drawn in code.
 * The stage methods look up the roster entry and hand its path to Load, which asks GamePictures
 * first and takes the silhouette when nothing comes back. The silhouette is drawn on first need
 * and then shared, and IsSilhouette relies on that sharing to recognise it.
 */
#include "game/screens/CharacterPictures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "engine/log/Log.h"
#include "engine/image/Image.h"
#include "engine/core/Runtime.h"
#include "game/progression/GamePictures.h"

namespace game {

namespace {

// The one silhouette of a runtime.
struct PictureCache {
    std::shared_ptr<const engine::Image> silhouette;
};

// Signed distance in pixels (negative inside) to a one-pixel anti-aliased edge.
float Coverage(float signedDistance) {
    // A distance of -0.5 or less gives 1, 0 gives 0.5, and 0.5 or more gives 0.
    return std::clamp(0.5f - signedDistance, 0.0f, 1.0f);
}

// Signed distance from p to the segment a-b thickened by radius. Clamping t to the segment's ends
// is what rounds the caps. The points a and b must differ, or the division is 0 / 0. For a (120,
// 150), b (120, 250), radius 52 and p (180, 200), t is 0.5, the nearest point is (120, 200) and
// the result is 60 - 52 = 8, outside.
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) - radius;
}

// A standing figure: round head, a shouldered body tapering to the feet, arms at its sides.
std::shared_ptr<const engine::Image> DrawSilhouette() {
    const int w = CharacterPictures::SILHOUETTE_WIDTH, h = CharacterPictures::SILHOUETTE_HEIGHT;
    auto image = std::make_shared<engine::Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The figure is drawn on a 240 x 360 grid (rows from the top) scaled to the picture.
            const float grid = 240.0f / static_cast<float>(w);
            // Samples the pixel's centre. At 300 pixels wide, a pixel is 240 / 300 = 0.8 grid
            // units, so pixel (0, 0) samples (0.4, 0.4). The same scale serves both axes, so the
            // height must keep the 2:3 ratio: 450 * 0.8 = 360.
            const glm::vec2 p = glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) * grid;
            float d = glm::length(p - glm::vec2(120, 62)) - 50.0f;                         // head
            // Keeping the smallest distance merges the shapes into one outline, so overlapping
            // parts show no seams.
            d = std::min(d, Capsule(p, {120, 150}, {120, 250}, 52.0f));                     // body
            d = std::min(d, Capsule(p, {62, 150}, {178, 150}, 26.0f));                      // shoulders
            d = std::min(d, Capsule(p, {48, 160}, {40, 262}, 20.0f));                       // arms
            d = std::min(d, Capsule(p, {192, 160}, {200, 262}, 20.0f));
            d = std::min(d, Capsule(p, {96, 250}, {90, 338}, 24.0f)); // legs
            d = std::min(d, Capsule(p, {144, 250}, {150, 338}, 24.0f));
            // Coverage expects pixels, so grid units are converted first: 0.2 units / 0.8 = 0.25
            // pixels outside, which gives an alpha of 0.25.
            const float a = Coverage(d / grid);
            if (a > 0.0f)
                image->SetPixel(x, y, {1, 1, 1, a});
        }
    image->MarkChanged();
    return image;
}

// Without a current runtime, each thread uses a cache of its own, so there can be one silhouette
// per runtime and one per such thread.
PictureCache& Cache() {
    thread_local PictureCache detached;
    engine::Runtime* runtime = engine::Runtime::Current();
    return runtime != nullptr ? runtime->Local<PictureCache>() : detached;
}

std::shared_ptr<const engine::Image> Silhouette() {
    PictureCache& cache = Cache();
    if (!cache.silhouette)
        cache.silhouette = DrawSilhouette();
    return cache.silhouette;
}

} // namespace

engine::ui::Sprite CharacterPictures::Load(const std::string& resourcePath) {
    std::shared_ptr<const engine::Image> picture = GamePictures::Load(resourcePath);
    return engine::ui::Sprite::FromImage(picture ? picture : Silhouette(), resourcePath);
}

engine::ui::Sprite CharacterPictures::NormalSpriteOfStage(int stage) {
    const PlayerDataAsset* roster = PlayerDataAsset::Instance();
    const PlayerDataAsset::PlayerData* entry = roster != nullptr ? roster->ForStage(stage) : nullptr;
    return Load(entry != nullptr ? entry->normalSprite : std::string());
}

engine::ui::Sprite CharacterPictures::ThumbnailOfStage(int stage) {
    const PlayerDataAsset* roster = PlayerDataAsset::Instance();
    const PlayerDataAsset::PlayerData* entry = roster != nullptr ? roster->ForStage(stage) : nullptr;
    return Load(entry != nullptr ? entry->thumbnail : std::string());
}

bool CharacterPictures::IsSilhouette(const engine::ui::Sprite& sprite) {
    // Compares the image's identity, not its pixels or the sprite's name, so a silhouette from
    // another runtime's cache does not match. The null test matters while the cache is still
    // empty, when a sprite without a texture would otherwise count as equal.
    return sprite.texture != nullptr && sprite.texture == Cache().silhouette;
}

} // namespace game
