/*
 * Checks the geometry an image adds to the draw list: partial fills, texture coordinates, aspect,
 * alpha and the order of canvases. The fixture puts one image on a canvas, and each test changes
 * its properties and calls Draw() again to get a new list. Results are judged by covered area and
 * by the bounding box of the vertices, in pixels. Since the full image is 100 x 100 pixels, a fill
 * amount maps directly to an area out of 10000.
 */
#include "UiTestScene.h"

#include "engine/ui/CanvasGroup.h"

using namespace uitest;

class ImageFill : public UiScene {
protected:
    UiImage* image = nullptr;
    void SetUp() override {
        GameObject* canvas = MakeCanvas("canvas", 0);
        // 200 x 200 canvas units = 100 x 100 pixels, centred on the screen (220..320, 430..530).
        RectTransform* r = MakeRect(canvas, "image", {200, 200});
        image = r->Owner().AddComponent<UiImage>();
    }
    glm::vec2 Min(const DrawList& l) {
        // Seeded beyond any screen coordinate so that the first vertex replaces it. An empty list
        // returns the seed itself.
        glm::vec2 m(1e9f);
        for (const auto& v : l.vertices)
            m = glm::min(m, glm::vec2(v.position));
        return m;
    }
    glm::vec2 Max(const DrawList& l) {
        glm::vec2 m(-1e9f);
        for (const auto& v : l.vertices)
            m = glm::max(m, glm::vec2(v.position));
        return m;
    }
};

TEST_F(ImageFill, LinearFillsCutTheQuadFromTheirOrigin) {
    EXPECT_NEAR(Area(Draw()), 10000, 1e-2f);
    image->type = ImageType::Filled;
    // Origin 0 is the left or bottom edge, origin 1 the opposite one. Vertical from 1 at 0.75
    // keeps the top 75 pixels, so y runs from 530 - 75 = 455 to 530.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        glm::vec2 min, max;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, {220, 430}, {270, 530}},
        {FillMethod::Horizontal, 1, 0.5f, {270, 430}, {320, 530}},
        {FillMethod::Horizontal, 0, 0.25f, {220, 430}, {245, 530}},
        {FillMethod::Vertical, 0, 0.25f, {220, 430}, {320, 455}},
        {FillMethod::Vertical, 1, 0.75f, {220, 455}, {320, 530}},
    };
    for (const auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        DrawList l = Draw();
        EXPECT_NEAR(Area(l), 10000 * c.amount, 1e-2f);
        EXPECT_EQ(Min(l), c.min);
        EXPECT_EQ(Max(l), c.max);
    }
    image->SetFillAmount(0);
    EXPECT_TRUE(Draw().indices.empty());
    image->SetFillAmount(-3); // clamped
    EXPECT_EQ(image->GetFillAmount(), 0.0f);
}

TEST_F(ImageFill, HorizontalFillCutsTheSpriteUvsToo) {
    auto texture = std::make_shared<engine::Image>(64, 32, Color::Red());
    image->sprite = Sprite::FromImage(texture);
    image->type = ImageType::Filled;
    // No fill method or origin is set, so this relies on the defaults filling horizontally from
    // the left. The cut edge then samples u = 0.5; squeezing the whole sprite into the half quad
    // would give 1.
    image->SetFillAmount(0.5f);
    DrawList l = Draw();
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_EQ(l.commands[0].texture, texture.get());
    float maxU = 0;
    for (const auto& v : l.vertices)
        maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.5f);
}

TEST_F(ImageFill, RadialFillSweepsAroundTheCentre) {
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    // Each eighth of a turn covers an equal share of the square, so 0.125 gives 50 * 50 / 2 =
    // 1250. At 0.999 the gap is a triangle of about 7.9 square pixels, more than the tolerance of
    // 2, so a full quad would fail that case.
    struct Case {
        float amount;
        int origin;
        bool clockwise;
        float area;
    } cases[] = {
        {0.25f, 0, true, 2500},
        {0.5f, 0, true, 5000},
        {0.75f, 2, false, 7500},
        {0.125f, 1, true, 1250},
        {0.999f, 3, true, 10000 - 0.5f * 50 * 50 * 0.002f * 3.14159f} /* the sliver left open near a side */,
        {1.0f, 0, true, 10000},
    };
    for (const auto& c : cases) {
        image->SetFillAmount(c.amount);
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        EXPECT_NEAR(Area(Draw()), c.area, 2.0f) << c.amount << " from " << c.origin;
    }
    // A quarter clockwise from the top covers exactly the top-right quadrant.
    image->SetFillAmount(0.25f);
    image->fillOrigin = 2;
    image->fillClockwise = true;
    DrawList l = Draw();
    EXPECT_NEAR(Min(l).x, 270, 1e-3f);
    EXPECT_NEAR(Min(l).y, 480, 1e-3f);
    EXPECT_EQ(Max(l), glm::vec2(320, 530));
    // Every triangle winds counter-clockwise.
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
        const glm::vec3 a = l.vertices[l.indices[i]].position, b = l.vertices[l.indices[i + 1]].position,
                        c = l.vertices[l.indices[i + 2]].position;
        // This is twice the triangle's signed area, positive when counter-clockwise. The small
        // negative limit leaves room for rounding on zero-area triangles.
        EXPECT_GE((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y), -1e-3f);
    }
}

TEST_F(ImageFill, NativeSizePreserveAspectAndAlpha) {
    auto texture = std::make_shared<engine::Image>(64, 32, Color::White());
    image->sprite = Sprite::FromImage(texture);
    RectTransform* r = image->GetRectTransform();
    r->anchorMin = {0.2f, 0.2f};
    r->anchorMax = {0.8f, 0.8f};
    // With spread anchors the parent's span would be added to sizeDelta, so the anchors are
    // collapsed onto anchorMin to make 64 x 32 the actual size.
    image->SetNativeSize();
    EXPECT_EQ(r->anchorMax, r->anchorMin);
    EXPECT_EQ(r->sizeDelta, glm::vec2(64, 32));

    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->sizeDelta = {200, 200};
    image->preserveAspect = true;
    DrawList l = Draw();
    EXPECT_NEAR(Area(l), 100 * 50, 1e-2f); // 2:1 inside the 100 x 100 pixel square, centred
    EXPECT_NEAR(Min(l).y, 455, 1e-3f);

    image->SetColor(Color(1, 0, 0, 0.5f));
    image->Owner().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    l = Draw();
    ASSERT_FALSE(l.vertices.empty());
    // Image alpha and group alpha multiply, 0.5 * 0.5 = 0.25, while red stays at 1 because the
    // colour is not premultiplied.
    EXPECT_FLOAT_EQ(l.vertices[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(l.vertices[0].color.r, 1.0f);
    image->SetAlpha(0);
    EXPECT_TRUE(Draw().vertices.empty());
}

TEST_F(ImageFill, CanvasesDrawInSortOrder) {
    GameObject* top = MakeCanvas("top", 20);
    MakeRect(top, "over", {100, 100})->Owner().AddComponent<UiImage>()->color = Color::Red();
    GameObject* bottom = MakeCanvas("bottom", -5);
    MakeRect(bottom, "under", {100, 100})->Owner().AddComponent<UiImage>()->color = Color::Blue();
    DrawList l = Draw();
    ASSERT_EQ(l.commands.size(), 3u);
    EXPECT_EQ(l.commands[0].sortOrder, -5);
    EXPECT_EQ(l.commands[1].sortOrder, 0);
    EXPECT_EQ(l.commands[2].sortOrder, 20);
    // Follows the last command through its first index to a vertex, which proves that it draws the
    // red quad as well as carrying the right order. Indices count from the start of the shared
    // vertex array.
    EXPECT_EQ(l.vertices[l.indices[l.commands[2].firstIndex]].color, Color::Red());
    EXPECT_EQ(l.commands[0].space, DrawCommand::Space::Screen);
}
