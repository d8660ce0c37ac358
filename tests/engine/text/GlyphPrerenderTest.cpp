// The default font's common glyphs rendered on a worker while the game starts: the fields it
// hands over are the very fields the main thread would have drawn, and an engine that goes
// away while the worker is busy stops it cleanly.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/text/GlyphPrerender.h"
#include "engine/text/TextEngine.h"

using namespace engine;

namespace {

// Every glyph of `text` through the engine, then the atlas's pixels under each glyph's field.
std::vector<std::vector<uint8_t>> Fields(TextEngine& engine, const std::u32string& text) {
    const FontChain& chain = engine.Chain("");
    std::vector<std::vector<uint8_t>> fields;
    for (char32_t c : text) {
        const GlyphInfo glyph = engine.Glyph(chain, c, TextEngine::DISTANCE_FIELD_SIZE);
        std::vector<uint8_t> field;
        const Image& atlas = engine.Atlas().GetImage();
        for (int y = glyph.rect.y; y < glyph.rect.y + glyph.rect.height; ++y)
            for (int x = glyph.rect.x; x < glyph.rect.x + glyph.rect.width; ++x)
                field.push_back(static_cast<uint8_t>(atlas.GetPixel(x, y).a * 255.0f + 0.5f));
        fields.push_back(std::move(field));
    }
    return fields;
}

const std::u32string SAMPLE = U"CROWD RUN Level 12 - tap to play! 2.45k";

} // namespace

TEST(GlyphPrerender, HandsOverTheSameFieldsTheMainThreadDraws) {
    TextEngineOptions alone;
    alone.prerenderCommonGlyphs = false;
    TextEngine reference(nullptr, alone);
    if (!reference.HasFonts())
        GTEST_SKIP() << "no font on this machine";
    EXPECT_EQ(reference.Prerender(), nullptr);

    TextEngine helped;
    ASSERT_TRUE(helped.HasFonts());
    const GlyphPrerender* worker = helped.Prerender();
    ASSERT_NE(worker, nullptr) << "the default font starts the worker";
    // Let the worker get ahead, so most glyphs below come from it rather than the main thread.
    for (int i = 0; i < 400 && worker->Rendered() < 60; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(worker->Rendered(), 60) << "it renders ASCII, not just a few glyphs";
    EXPECT_EQ(Fields(helped, SAMPLE), Fields(reference, SAMPLE));
}

TEST(GlyphPrerender, AGlyphTakenBeforeTheWorkerReachesItIsLeftToTheCaller) {
    TextEngine engine;
    if (!engine.HasFonts())
        GTEST_SKIP() << "no font on this machine";
    // A set the worker cannot have finished: its last glyph is asked for at once.
    const FontChain& chain = engine.Chain("");
    const uint32_t first = chain.fonts.front()->GlyphIndex(U'A');
    const uint32_t last = chain.fonts.front()->GlyphIndex(U'~');
    std::vector<uint32_t> many(200, first);
    many.push_back(last);
    GlyphPrerender worker(chain.fonts.front()->File(), many, TextEngine::DISTANCE_FIELD_SIZE,
                          TextEngine::DISTANCE_FIELD_SPREAD, true);
    GlyphBitmap bitmap;
    EXPECT_FALSE(worker.Take(last, bitmap)) << "not reached yet: the caller draws it";
    EXPECT_FALSE(worker.Take(12345678, bitmap)) << "not in the set";
    // Waiting for one it is drawing, or taking one it finished, hands the field over.
    for (int i = 0; i < 400 && worker.Rendered() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(worker.Take(first, bitmap));
    EXPECT_GT(bitmap.width, 0);
    // Destroyed here with most of the set undone: the worker stops and is joined.
}
