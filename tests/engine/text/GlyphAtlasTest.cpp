/*
 * Fills a small glyph atlas with equal squares until it refuses one, checking that growth keeps
 * earlier glyphs and the same image object, and that clearing makes room again under a new
 * generation number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/text/GlyphAtlas.h"

using namespace engine;

namespace {
float AlphaAt(const GlyphAtlas& atlas, int x, int y) {
    return atlas.GetImage().GetPixel(x, y).a;
}
} // namespace

TEST(GlyphAtlas, GrowsKeepingPlacedGlyphsAndRefusesWhenFullAtMaxSize) {
    GlyphAtlas atlas(16, 32);
    std::vector<uint8_t> solid(7 * 7, 200);
    std::vector<AtlasRect> placed;
    const engine::Image* picture = &atlas.GetImage();
    uint64_t version = atlas.GetImage().Version();
    for (;;) {
        auto rect = atlas.Insert(7, 7, solid.data(), 7);
        if (!rect)
            break;
        // Same picture, newer version after every insert and every growth.
        EXPECT_EQ(&atlas.GetImage(), picture);
        EXPECT_GT(atlas.GetImage().Version(), version);
        version = atlas.GetImage().Version();
        placed.push_back(*rect);
        // Stops a loop that would otherwise run on if Insert kept accepting; 16 glyphs are
        // expected.
        ASSERT_LT(placed.size(), 100u);
    }
    // 8x8 cells (one pixel of border) fit 4 x 4 times into the 32 x 32 maximum.
    EXPECT_EQ(placed.size(), 16u);
    EXPECT_EQ(atlas.GetImage().Width(), 32);
    EXPECT_EQ(atlas.GetImage().Height(), 32);
    for (const auto& r : placed) {
        EXPECT_NEAR(AlphaAt(atlas, r.x, r.y), 200 / 255.0f, 1e-3f);
        // A 7-pixel glyph covers offsets 0 to 6, so this is its last pixel and offset 7 is already
        // border.
        EXPECT_NEAR(AlphaAt(atlas, r.x + 6, r.y + 6), 200 / 255.0f, 1e-3f);
        EXPECT_EQ(AlphaAt(atlas, r.x + 7, r.y + 7), 0.0f); // the border stays clear
        EXPECT_EQ(atlas.GetImage().GetPixel(r.x, r.y).r, 1.0f);
    }
    const uint32_t generation = atlas.Generation();
    atlas.Clear();
    // The new number tells holders of old rectangles that the pixels under them are gone.
    EXPECT_EQ(atlas.Generation(), generation + 1);
    EXPECT_EQ(AlphaAt(atlas, placed[0].x, placed[0].y), 0.0f);
    EXPECT_TRUE(atlas.Insert(7, 7, solid.data(), 7).has_value());
}
