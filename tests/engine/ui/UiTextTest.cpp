/*
 * Draws labels into a draw list and checks the resulting quads, layouts and logged errors, for
 * text on a canvas and for text in the world. A test sets a label's fields, calls Draw, and only
 * then reads LastLayout or LastFontSize, because drawing is what refreshes them. Layout widths are
 * in screen pixels while PreferredWidth is in canvas units. The font tests count errors over
 * several draws, since a missing font must not be reported on each one.
 */
#include "UiTestScene.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/text/FontLocator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

using namespace uitest;
using UiText = engine::ui::Text;

class UiTextTest : public UiScene {
protected:
    // Each call makes its own canvas, so a test calls it once. The default size covers 400 x 100
    // pixels in the middle of the screen.
    UiText* MakeText(const std::string& s, glm::vec2 size = {800, 200}) {
        GameObject* canvas = MakeCanvas("canvas", 0);
        auto* t = MakeRect(canvas, "label", size)->Owner().AddComponent<UiText>();
        t->text = s;
        return t;
    }
};

TEST_F(UiTextTest, DrawsAlphaOnlyGlyphQuadsFromTheAtlasWithTagColours) {
    UiText* t = MakeText("Get <color=yellow>100</color> coins");
    t->color = Color(1, 1, 1, 1);
    // The group's alpha multiplies the label's own: 1 x 0.5 gives the 0.5 expected on every glyph.
    t->Owner().AddComponent<CanvasGroup>()->alpha = 0.5f;
    DrawList l = Draw();
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_TRUE(l.commands[0].alphaOnly);
    EXPECT_EQ(l.commands[0].texture, &ui->Text().Atlas().GetImage());
    // Tags and spaces make no quads: 3 + 3 + 5 letters and digits, with four vertices each.
    ASSERT_EQ(l.vertices.size(), 11u * 4);
    int yellow = 0;
    for (size_t q = 0; q < 11; ++q) {
        const Color c = l.vertices[q * 4].color;
        EXPECT_FLOAT_EQ(c.a, 0.5f);
        // White has full blue and yellow has none, so blue alone tells the three tagged digits
        // from the rest.
        if (c.b == 0.0f)
            ++yellow;
        else
            EXPECT_EQ(c, Color(1, 1, 1, 0.5f));
    }
    EXPECT_EQ(yellow, 3);
    // Glyphs stay inside the label's pixels (400 x 100 around the centre).
    for (const auto& v : l.vertices) {
        // The centre is (270, 480), so x runs from 270 - 200 to 270 + 200 and y ends at 480 + 50.
        EXPECT_GE(v.position.x, 70.0f);
        EXPECT_LE(v.position.x, 470.0f);
        EXPECT_LE(v.position.y, 530.0f);
    }
}

TEST_F(UiTextTest, GlyphsAreRasterisedAtOnScreenSizeAndMeasuredInCanvasUnits) {
    UiText* t = MakeText("Play");
    t->fontSize = 80; // 40 pixels on the half-scale canvas
    Draw();
    const float half = t->LastLayout().width;
    const float preferred = t->PreferredWidth();
    // At the design size one canvas unit is one pixel, so the pixel width doubles and comes to
    // match the preferred width.
    rt.GetScreen().SetSize(1080, 1920);
    Draw();
    EXPECT_NEAR(t->LastLayout().width, 2 * half, 3.0f);
    EXPECT_NEAR(t->PreferredWidth(), preferred, 1e-3f); // canvas units do not follow the screen
    EXPECT_NEAR(preferred, t->LastLayout().width, 1.0f);

    // Six characters of three UTF-8 bytes each and one ASCII mark: seven glyphs, not nineteen.
    t->text = "\xE5\xB7\xB2\xE8\xA7\xA3\xE9\x94\x81\xE6\x96\xB0\xE8\xA7\x92\xE8\x89\xB2!";
    Draw();
    ASSERT_EQ(t->LastLayout().glyphs.size(), 7u);
    for (const auto& g : t->LastLayout().glyphs)
        EXPECT_FALSE(g.box);
}

TEST_F(UiTextTest, AlignmentWrappingAndBestFit) {
    UiText* t = MakeText("Collect coins and unlock every new character", {400, 400});
    t->fontSize = 60;
    t->alignment = TextAnchor::MiddleCenter;
    Draw();
    EXPECT_GT(t->LastLayout().lineCount, 1);
    EXPECT_LE(t->LastLayout().width, 200.0f); // the 400 units are 200 pixels

    // With wrapping off the title has to stay on one line, so only a smaller font can bring it
    // inside the 200 pixels.
    t->wrap = false;
    t->bestFit = true;
    t->bestFitMinSize = 10;
    t->text = "A title far too long for its box";
    Draw();
    EXPECT_LT(t->LastFontSize(), 60);
    EXPECT_LE(t->LastLayout().width, 200.5f);
}

TEST_F(UiTextTest, WorldLabelsFaceTheCameraAsWorldQuads) {
    GameObject* camGo = rt.GetWorld().CreateGameObject("camera");
    camGo->AddComponent<Camera>();
    camGo->GetTransform().SetPosition({0, 5, -10});
    camGo->GetTransform().SetEulerAngles({0, 90, 0}); // looking along +x: its right is -z
    GameObject* gate = rt.GetWorld().CreateGameObject("gate");
    // The gate is beside the camera, not ahead of it. The label takes the camera's orientation and
    // does not turn towards its position, so its quads lie in the plane x = 0.
    gate->GetTransform().SetPosition({0, 2, 30});
    auto* label = gate->AddComponent<WorldText>();
    label->text = "+10";
    label->size = 2.0f;
    DrawList l = Draw();
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_EQ(l.commands[0].space, DrawCommand::Space::World);
    ASSERT_EQ(l.vertices.size(), 12u);
    // Starting beyond any real position lets the first vertex replace both limits.
    float minZ = 1e9f, maxZ = -1e9f;
    for (const auto& v : l.vertices) {
        EXPECT_NEAR(v.position.x, 0.0f, 1e-4f); // flat in the camera's plane
        minZ = std::min(minZ, v.position.z);
        maxZ = std::max(maxZ, v.position.z);
    }
    EXPECT_NEAR((minZ + maxZ) / 2, 30.0f, 0.3f); // centred on the gate
    EXPECT_GT(maxZ - minZ, 1.0f);                // about 1.5 em wide at 2 units per em
    EXPECT_LT(maxZ - minZ, 4.0f);

    label->faceCamera = false; // turns with its object instead
    // Without rotation the text lies in the object's xy plane, so every vertex keeps the gate's z
    // of 30.
    gate->GetTransform().SetEulerAngles({0, 0, 0});
    l = Draw();
    for (const auto& v : l.vertices)
        EXPECT_NEAR(v.position.z, 30.0f, 1e-4f);
}

namespace {
// Answers every query with no font, which forces the text engine onto its box glyphs.
class NoFonts : public IFontLocator {
public:
    std::optional<FontFile> Find(const FontQuery&) override { return std::nullopt; }
};
} // namespace

TEST_F(UiTextTest, AMissingFamilyIsReportedOnceAndTheLabelStillDraws) {
    LogCapture log;
    UiText* t = MakeText("Play");
    t->fontFamily = "Brand Font That Is Not Here";
    Draw();
    // New text needs a new layout with the same missing family, which must not log a second error.
    // The layout holds 4 + 5 glyphs, without the space.
    t->text = "Play again";
    Draw();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Brand Font That Is Not Here"));
    EXPECT_EQ(t->LastLayout().glyphs.size(), 9u);
}

// Not a fixture test, because UiScene already adds a UiSystem with the default text engine and
// this one has to be given its own.
TEST(UiTextNoFonts, WithoutAnyFontLabelsDrawBoxesAfterOneError) {
    LogCapture log;
    Runtime rt;
    auto* ui = rt.AddSystem(
        std::make_unique<UiSystem>(rt, std::make_unique<TextEngine>(std::make_unique<NoFonts>())));
    GameObject* canvas = rt.GetWorld().CreateGameObject("canvas");
    canvas->AddComponent<Canvas>();
    GameObject* label = rt.GetWorld().CreateGameObject("label");
    label->GetTransform().SetParent(&canvas->GetTransform(), false);
    label->AddComponent<RectTransform>()->sizeDelta = {800, 200};
    label->AddComponent<UiText>()->text = "Level 2";
    for (int i = 0; i < 3; ++i) {
        DrawList l;
        ui->BuildOverlay(l, 540, 960);
        EXPECT_EQ(l.vertices.size(), 6u * 4); // six boxes, the space stays blank
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}
