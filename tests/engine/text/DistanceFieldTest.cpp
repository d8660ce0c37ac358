#include <gtest/gtest.h>

#include <vector>

#include "engine/text/DistanceField.h"

using namespace engine;

TEST(DistanceField, MeasuresSignedPixelsToTheOutline) {
    // A solid 10 x 10 square; the field has 4 pixels of margin, 32 levels per pixel.
    std::vector<uint8_t> square(100, 255);
    const DistanceFieldBitmap f = DistanceFieldFromCoverage(square.data(), 10, 10, 10, 4);
    ASSERT_EQ(f.width, 18);
    ASSERT_EQ(f.height, 18);
    auto at = [&](int x, int y) { return static_cast<int>(f.values[static_cast<size_t>(y * f.width + x)]); };
    struct Case {
        int x, y, value;
    } cases[] = {
        {4, 9, 144},  // the square's first column: half a pixel inside
        {3, 9, 112},  // the column before it: half a pixel outside
        {2, 9, 80},   // one and a half outside
        {6, 9, 208},  // two and a half inside
        {9, 9, 255},  // the middle: further in than the field reaches
        {0, 0, 0},    // the margin's corner: further out than it reaches
        {3, 3, 99},   // diagonally off the corner: sqrt(2) - 1/2 outside
    };
    for (const Case& c : cases)
        EXPECT_NEAR(at(c.x, c.y), c.value, 2) << c.x << ", " << c.y;
}

TEST(DistanceField, PartlyCoveredPixelsPlaceTheOutlineInsideThemselves) {
    // One row: empty, a quarter, three quarters, full, full.
    const std::vector<uint8_t> row = {0, 64, 191, 255, 255};
    const DistanceFieldBitmap f = DistanceFieldFromCoverage(row.data(), 5, 1, 5, 2);
    const int y = 2; // the source row inside the 2-pixel margin
    auto at = [&](int x) { return static_cast<int>(f.values[static_cast<size_t>(y * f.width + 2 + x)]); };
    EXPECT_NEAR(at(1), 128 - 16, 2); // a quarter covered: a quarter pixel outside
    EXPECT_NEAR(at(2), 128 + 16, 2);
    for (int x = 0; x < 4; ++x)
        EXPECT_LT(at(x), at(x + 1) + 1) << "rises into the shape";
}
