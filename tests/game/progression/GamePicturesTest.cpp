// The roster's and the themes' pictures drawn from their SVG sources: every one the content
// names is there and drawn at its size, each character looks like itself, and a missing or
// broken source is one clear error and a stand-in, never a crash.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/log/Log.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/progression/GamePictures.h"
#include "game/progression/PlayerDataAsset.h"
#include "game/screens/CharacterPictures.h"
#include "game/screens/ProgressMapBar.h"

namespace {

// Share of the picture's pixels that are opaque enough to be the drawing, in percent.
double Covered(const engine::Image& image) {
    // A pixel counts as a whole or not at all: alpha above one half adds one, so soft edges do not
    // add up in fractions.
    long covered = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            covered += image.GetPixel(x, y).a > 0.5f;
    // The figures become doubles before the division, which keeps the fraction. A picture of 300
    // by 450 has 135000 pixels, so 33750 opaque ones make 25 percent.
    return 100.0 * static_cast<double>(covered) / (static_cast<double>(image.Width()) * image.Height());
}

// Mean colour of the opaque pixels: what a character reads as at a glance.
engine::Color MeanColour(const engine::Image& image) {
    // Summed as doubles, because adding up to 135000 small values in floats would lose accuracy.
    double r = 0, g = 0, b = 0;
    long n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const engine::Color c = image.GetPixel(x, y);
            if (c.a > 0.5f) {
                r += c.r, g += c.g, b += c.b;
                ++n;
            }
        }
    // With no opaque pixel there is nothing to divide by, so the answer is the clear colour.
    return n == 0 ? engine::Color::Clear()
                  : engine::Color(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1.0f);
}

// The weights add up to 1, so white gives 1 and a grey gives its own level. Alpha plays no part.
float Brightness(const engine::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

} // namespace

TEST(GamePictures, EveryCharacterOfTheRosterHasItsThreePicturesDrawnFromSvg) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    engine::LogCapture log;
    const game::PlayerDataAsset* roster = game::PlayerDataAsset::Instance();
    ASSERT_NE(roster, nullptr);
    // Pinned so that an empty or shortened roster cannot let the loop below pass with little or
    // nothing checked.
    ASSERT_EQ(roster->Data().size(), 15u);
    // Holds one packed mean colour per character. Equal colours fall together in a set, so two
    // characters that look alike would leave 14 entries against a roster of 15.
    std::set<uint32_t> looks;
    for (const auto& character : roster->Data()) {
        SCOPED_TRACE(character.name);
        auto normal = game::GamePictures::Load(character.normalSprite);
        auto horror = game::GamePictures::Load(character.horrorSprite);
        auto thumb = game::GamePictures::Load(character.thumbnail);
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(horror, nullptr);
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(normal->Width(), 300);
        EXPECT_EQ(normal->Height(), 450);
        EXPECT_EQ(horror->Width(), 300);
        EXPECT_EQ(horror->Height(), 450);
        EXPECT_EQ(thumb->Width(), 128);
        EXPECT_EQ(thumb->Height(), 128);
        // A standing figure on a clear sheet: neither empty nor a filled rectangle.
        EXPECT_GT(Covered(*normal), 25.0);
        // For 135000 pixels the two limits mean more than 33750 and fewer than 108000 opaque ones.
        EXPECT_LT(Covered(*normal), 80.0);
        EXPECT_EQ(normal->GetPixel(2, 2).a, 0.0f) << "the corners stay clear";
        // A circle that touches all four sides of its square covers about 78.5 percent of it, so
        // 70 leaves room for soft edges.
        EXPECT_GT(Covered(*thumb), 70.0) << "the badge fills its circle";
        // The horror picture is the same character gone dark, not a copy of the normal one.
        EXPECT_LT(Brightness(MeanColour(*horror)), Brightness(MeanColour(*normal)));
        looks.insert(MeanColour(*normal).ToRgba8());
    }
    EXPECT_EQ(looks.size(), roster->Data().size()) << "each character has a look of its own";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST(GamePictures, EveryThemeIconIsDrawn) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    engine::LogCapture log;
    for (const char* icon : {"ThemeIcons/Meadow", "ThemeIcons/Desert", "ThemeIcons/Volcano", "ThemeIcons/City"}) {
        auto picture = game::GamePictures::Load(icon);
        ASSERT_NE(picture, nullptr) << icon;
        EXPECT_EQ(picture->Width(), 128) << icon;
    }
    // Checked after the loop, so one capture covers all four icons.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

namespace {

// Gives each test an assets folder with one source that breaks off, one without a size and one
// good one. The runtime is no member: each test builds its own from Options(), after adding files
// if it needs more, and it is gone again before TearDown removes the folder.
class BrokenPictures : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per case: ctest runs the cases side by side, and a shared one was wiped
        // by a neighbour's set-up or tear-down while this case still read it.
        folder = std::filesystem::path(CROWDRUN_TEST_BINARY_DIR) /
                 (std::string("broken_pictures_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that was killed before its TearDown may have left.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Characters");
        // The text ends inside the height attribute, so it is not well-formed XML. Each stream
        // here is a temporary that closes at the end of its statement, so the file is complete
        // before anything reads it.
        std::ofstream(folder / "Characters" / "Cut.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="4)";
        // Well-formed, but with neither width, height nor viewBox to take a size from.
        std::ofstream(folder / "Characters" / "Sizeless.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg"/>)";
        std::ofstream(folder / "Characters" / "Good.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="45"><rect width="30" height="45" fill="#3C8CE8"/></svg>)";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The game's own options with only the assets folder exchanged, so everything else runs as in
    // the real game.
    engine::RuntimeOptions Options() const {
        engine::RuntimeOptions options = game::GameRuntimeOptions();
        options.assetsFolder = folder;
        return options;
    }
    std::filesystem::path folder;
};

} // namespace

TEST_F(BrokenPictures, AMissingOrBrokenSourceIsOneErrorOnceAndTheSilhouetteShows) {
    engine::Runtime rt{Options()};
    struct Case {
        const char* path;
        const char* says;
    };
    // One case for each way to fail: no file, a file that does not parse, and a file that parses
    // but gives no size. Each needs its own wording in the log.
    for (const Case& c : {Case{"Characters/Nobody", "is missing"}, Case{"Characters/Cut", "cannot be drawn"},
                          Case{"Characters/Sizeless", "no size"}}) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so the count of one covers exactly the two loads that
        // follow.
        engine::LogCapture log;
        EXPECT_EQ(game::GamePictures::Load(c.path), nullptr);
        const engine::ui::Sprite shown = game::CharacterPictures::Load(c.path); // read from the cache
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u) << "said once, however often it is asked for";
        const std::string line = log.Lines().front().message;
        EXPECT_NE(line.find(c.path), std::string::npos) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_TRUE(game::CharacterPictures::IsSilhouette(shown)) << "a visible stand-in";
        EXPECT_TRUE(shown.Valid());
        EXPECT_EQ(shown.name, c.path);
    }
    engine::LogCapture log;
    const engine::ui::Sprite good = game::CharacterPictures::Load("Characters/Good");
    EXPECT_FALSE(game::CharacterPictures::IsSilhouette(good));
    // 30 is the width written in the good source.
    EXPECT_EQ(good.PixelWidth(), 30);
    // The second load must return the very same texture, not an equal one drawn again.
    EXPECT_TRUE(game::CharacterPictures::Load("Characters/Good").texture == good.texture) << "drawn once";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(BrokenPictures, APathLeavingTheAssetsFolderIsRefusedNotRead) {
    engine::Runtime rt{Options()};
    engine::LogCapture log;
    EXPECT_EQ(game::GamePictures::Load("../broken_pictures/Characters/Good"), nullptr);
    // Only a lower bound: the refusal has to be reported, but the number of messages is left open.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(BrokenPictures, AThemeIconThatCannotBeDrawnShowsTheMissingPictureCheckerOnTheMap) {
    // Written before the runtime exists, so the theme is there whenever the game first looks for
    // it. It names an icon that has no source in this folder.
    std::filesystem::create_directories(folder / "LevelThemeData");
    std::ofstream(folder / "LevelThemeData" / "Theme_data_0.json") << R"({"_name":"Bare","_themeIcon":"ThemeIcons/Gone"})";
    engine::Runtime rt{Options()};
    engine::LogCapture log;
    engine::GameObject* map = rt.GetWorld().CreateGameObject("Map");
    auto* bar = map->AddComponent<game::ProgressMapBar>();
    engine::GameObject* iconObject = rt.GetWorld().CreateGameObject("ThemeIcon");
    iconObject->GetTransform().SetParent(&map->GetTransform(), false);
    auto* icon = iconObject->AddComponent<engine::ui::Image>();
    // Wired by hand, as this map is built in code, and before SetUp, which puts the picture into
    // it.
    bar->_themeIcon = icon;
    bar->SetUp();
    EXPECT_TRUE(iconObject->ActiveSelf());
    EXPECT_EQ(icon->sprite.name, "ThemeIcons/Gone");
    ASSERT_TRUE(icon->sprite.Valid());
    EXPECT_EQ(icon->sprite.PixelWidth(), 8) << "the checker, not an empty space";
    EXPECT_TRUE(log.Contains("ThemeIcons/Gone"));
}
