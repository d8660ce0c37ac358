// SVG pictures through librsvg: their size, their pixels in straight alpha, and every way a
// source can be unusable ending in one sentence, not a crash.
#include <cmath>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/image/SvgFile.h"

using namespace engine;

namespace {

bool Near(const Color& c, float r, float g, float b, float a, float tolerance = 2.0f / 255.0f) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance &&
           std::abs(c.a - a) <= tolerance;
}

// Left half opaque red, right half half-transparent blue, on a 10 x 8 sheet.
const std::string HALVES = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="8">
  <rect x="0" y="0" width="5" height="8" fill="#FF0000"/>
  <rect x="5" y="0" width="5" height="8" fill="#0000FF" fill-opacity="0.5"/>
</svg>)";

TEST(SvgFile, DrawsAtItsOwnSizeInStraightAlpha) {
    Image out;
    std::string error;
    ASSERT_TRUE(SvgFile::Decode(HALVES, out, error)) << error;
    ASSERT_EQ(out.Width(), 10);
    ASSERT_EQ(out.Height(), 8);
    EXPECT_TRUE(Near(out.GetPixel(1, 1), 1, 0, 0, 1));
    // Cairo keeps premultiplied colour; a straight picture has full blue at half coverage.
    EXPECT_TRUE(Near(out.GetPixel(8, 6), 0, 0, 1, 0.5f)) << "got b=" << out.GetPixel(8, 6).b << " a="
                                                           << out.GetPixel(8, 6).a;
}

} // namespace

namespace svg_cases {

struct SizeCase {
    const char* name;
    std::string svg;
    float scale;
    int width, height;
};

class SvgSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SvgSize, FollowsWidthHeightOrViewBoxTimesTheScale) {
    const SizeCase& c = GetParam();
    Image out;
    std::string error;
    ASSERT_TRUE(SvgFile::Decode(c.svg, out, error, c.scale)) << error;
    EXPECT_EQ(out.Width(), c.width);
    EXPECT_EQ(out.Height(), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SvgSize,
    ::testing::Values(SizeCase{"Own", HALVES, 1.0f, 10, 8}, SizeCase{"Doubled", HALVES, 2.0f, 20, 16},
                      SizeCase{"ViewBoxOnly",
                               R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 45"><circle cx="15" cy="20" r="9"/></svg>)",
                               1.0f, 30, 45},
                      SizeCase{"HalfOfAnOddSizeRoundsUp", HALVES, 0.55f, 6, 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string svg;
    float scale;
    const char* says;
};

class SvgRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(SvgRefused, IsOneSentenceAndLeavesThePictureAlone) {
    const BadCase& c = GetParam();
    Image out(3, 2, Color::White());
    std::string error;
    EXPECT_FALSE(SvgFile::Decode(c.svg, out, error, c.scale));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(out.Width(), 3) << "a refused source leaves the picture as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SvgRefused,
    ::testing::Values(BadCase{"NotXml", "this is not a picture", 1.0f, "cannot be read"},
                      BadCase{"CutShort", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="8"><rect)", 1.0f,
                              "cannot be read"},
                      BadCase{"NoSize", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="4"/></svg>)", 1.0f,
                              "no size"},
                      BadCase{"TooLarge", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="10"/>)", 1.0f,
                              "too large"},
                      BadCase{"NoScale", HALVES, 0.0f, "scale"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace svg_cases

TEST(SvgFile, ReadsAFileAndNamesAMissingOne) {
    const std::string path = std::string(CROWDRUN_TEST_BINARY_DIR) + "/halves.svg";
    std::ofstream(path) << HALVES;
    Image out;
    std::string error;
    ASSERT_TRUE(SvgFile::Read(path, out, error)) << error;
    EXPECT_EQ(out.Width(), 10);

    const std::string missing = std::string(CROWDRUN_TEST_BINARY_DIR) + "/no-such-picture.svg";
    EXPECT_FALSE(SvgFile::Read(missing, out, error));
    EXPECT_NE(error.find("no-such-picture.svg"), std::string::npos) << error;
}
