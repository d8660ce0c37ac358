/*
 * Assembles the result screens' shared pieces out of plain images, labels and particle components.
 * Each function adds its objects under the given parent and returns the part the caller goes on to
 * drive or animate. Children are placed from their parent's centre with y up, and later siblings
 * draw over earlier ones, so the order of the Add calls matters. The decorative images and effects
 * turn raycastTarget off so that they do not catch taps meant for what lies beneath.
 */
#include "game/screens/ResultScreenWidgets.h"

#include "game/scenes/ScreenWidgets.h"
#include "game/screens/ResultScreenArt.h"

namespace game {

namespace {
engine::ui::Image* AddCoinIcon(engine::GameObject* parent, float size, glm::vec2 position) {
    engine::ui::Image* icon = AddImage(parent, "CoinIcon", engine::Color::White(), {size, size}, position);
    icon->sprite = ResultScreenArt::Coin();
    icon->raycastTarget = false;
    return icon;
}
} // namespace

CoinCounter* AddCoinCounter(engine::GameObject* parent, glm::vec2 position) {
    engine::ui::Image* pill =
        AddImage(parent, "CoinCounter", engine::Color{0.05f, 0.08f, 0.15f, 0.75f}, {330, 96}, position);
    pill->raycastTarget = false;
    // The pill spans -165 to 165. The icon covers -160 to -76 and the label -68 to 152, which
    // leaves 8 units between them.
    engine::ui::Image* icon = AddCoinIcon(&pill->Owner(), 84, {-118, 0});
    engine::ui::Text* label =
        AddLabel(&pill->Owner(), "Coins", "0", 58, ResultScreenArt::TEXT_GOLD, {220, 90}, {42, 0});
    auto* counter = pill->Owner().AddComponent<CoinCounter>();
    counter->text = label;
    // The counter gets the icon's rect as well as the label, so both must exist before it is wired
    // up.
    counter->icon = icon->GetRectTransform();
    return counter;
}

void AddBackdrop(engine::GameObject* canvas) {
    AddFullScreenImage(canvas, "Backdrop", engine::Color{0.04f, 0.06f, 0.14f, 0.4f})->raycastTarget = false;
}

engine::GameObject* AddRibbonTitle(engine::GameObject* parent, const std::string& name, const std::string& caption,
                                   const engine::Color& ribbon, glm::vec2 position) {
    engine::ui::Image* band = AddImage(parent, name, ribbon, {960, 190}, position);
    band->raycastTarget = false;
    // A 26 unit strip centred at -82 covers -95 to -69, flush with the bottom edge of the 190 unit
    // high band.
    engine::ui::Image* shade = AddImage(&band->Owner(), "Shade", engine::Color{0, 0, 0, 0.18f}, {960, 26}, {0, -82});
    shade->raycastTarget = false;
    // An empty caption adds no caption object, which leaves the caller free to add its own with
    // AddRibbonCaption.
    if (!caption.empty())
        AddRibbonCaption(&band->Owner(), "Caption", caption);
    return &band->Owner();
}

engine::GameObject* AddRibbonCaption(engine::GameObject* ribbon, const std::string& name, const std::string& caption) {
    engine::GameObject* group = &AddRect(ribbon, name, {920, 170})->Owner();
    // Sized to fit the longest titles ("LEVEL COMPLETE!") inside the ribbon.
    constexpr int SIZE = 92;
    // The shadow is added first so the text draws over it; the offset moves it right and down.
    AddLabel(group, "Shadow", caption, SIZE, engine::Color{0, 0, 0, 0.35f}, {920, 170}, {5, -7});
    AddLabel(group, "Text", caption, SIZE, ResultScreenArt::TEXT, {920, 170});
    return group;
}

engine::GameObject* AddRewardPanel(engine::GameObject* parent, glm::vec2 position, glm::vec2 size,
                                   engine::ui::Text*& text) {
    engine::ui::Image* edge = AddImage(parent, "RewardUI", ResultScreenArt::PANEL_EDGE, size, position);
    edge->raycastTarget = false;
    // The face is 16 units smaller each way and centred, so the edge image shows as an 8 unit
    // border all round.
    engine::ui::Image* face =
        AddImage(&edge->Owner(), "Face", ResultScreenArt::PANEL, {size.x - 16.0f, size.y - 16.0f});
    face->raycastTarget = false;
    // Everything scales with the panel's height. At 600 x 150 the icon is 93 wide at x = -217.5,
    // so it ends at -171; the label is 420 wide around x = 45 and starts at -165, with a font size
    // of 84. A panel not much wider than it is tall leaves the label hardly any room, as its width
    // is size.x - 1.2 * size.y.
    AddCoinIcon(&edge->Owner(), size.y * 0.62f, {-size.x * 0.5f + size.y * 0.55f, 0});
    text = AddLabel(&edge->Owner(), "RewardText", "0", static_cast<int>(size.y * 0.56f), ResultScreenArt::TEXT_GOLD,
                    {size.x - size.y * 1.2f, size.y}, {size.y * 0.3f, 0});
    return &edge->Owner();
}

UiParticleEffect* AddCoinFlightEffect(engine::GameObject* parent) {
    // The 10 x 10 rect only anchors the effect; the particles' spread comes from startArea and the
    // speeds. Unlike the confetti, no burst count or lifetime is set here.
    auto* effect = AddRect(parent, "CoinCollectedEffect", {10, 10})->Owner().AddComponent<UiParticleEffect>();
    effect->raycastTarget = false;
    effect->sprite = ResultScreenArt::Coin();
    effect->colorA = engine::Color::White();
    effect->colorB = engine::Color{1.0f, 0.9f, 0.7f, 1.0f};
    effect->minSize = 58;
    effect->maxSize = 76;
    effect->minSpeed = 350;
    effect->maxSpeed = 900;
    effect->startArea = {120, 30};
    effect->drag = 3.5f;
    effect->homingDelay = 0.35f;
    effect->homingStagger = 0.035f;
    effect->homingDuration = 0.55f;
    return effect;
}

UiParticleEffect* AddConfetti(engine::GameObject* parent, glm::vec2 position) {
    auto* effect = AddRect(parent, "ConfetiEffect", {10, 10}, position)->Owner().AddComponent<UiParticleEffect>();
    effect->raycastTarget = false;
    effect->burstCount = 90;
    effect->colorA = engine::Color::FromHex(0xFF4F8B);
    effect->colorB = engine::Color::FromHex(0x4FD1FF);
    effect->minSize = 16;
    effect->maxSize = 30;
    effect->minSpeed = 250;
    effect->maxSpeed = 1100;
    // The upward bias works against the gravity set below, which gives the throw and the fall
    // back; changing one alone alters how high the confetti climbs.
    effect->startVelocityBias = {0, 700};
    effect->startArea = {300, 20};
    effect->maxSpin = 540;
    effect->gravity = 1500;
    effect->drag = 1.2f;
    effect->lifetime = 2.2f;
    effect->fadeOutFraction = 0.35f;
    return effect;
}

} // namespace game
