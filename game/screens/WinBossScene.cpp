/*
 * Builds the boss win screen in code and hands its parts to the controller through the
 * controller's public references. The dial helpers stack coloured slices, labels and a turning
 * arrow; the registration callback places them among the coins, title, reward and buttons. The
 * parts start hidden or empty where the controller's presentation is to reveal or fill them. The
 * slice limits here must agree with the angles in WinBossSceneController::GetMultiplier, since the
 * picture does not feed the calculation.
 */
#include "game/screens/WinBossScene.h"

#include <cmath>

#include "game/scenes/ScreenBuilder.h"
#include "game/scenes/ScreenWidgets.h"
#include "game/screens/ResultScreenArt.h"
#include "game/screens/ResultScreenWidgets.h"
#include "game/screens/WinBossSceneController.h"

namespace game {

namespace {

constexpr float DIAL_RADIUS = 330.0f;
constexpr float DEG_TO_RAD = 3.14159265f / 180.0f;

// A pie slice of the dial from 0 degrees (pointing right) counter-clockwise to `toDegrees`.
void AddSector(engine::GameObject* dial, const char* name, const engine::Color& color, float toDegrees,
               float radius) {
    engine::ui::Image* slice = AddImage(dial, name, color, {radius * 2.0f, radius * 2.0f});
    slice->sprite = ResultScreenArt::Disc();
    slice->raycastTarget = false;
    slice->type = engine::ui::ImageType::Filled;
    slice->fillMethod = engine::ui::FillMethod::Radial360;
    slice->fillOrigin = 1; // starts at the right
    slice->fillClockwise = false;
    // The fill is a share of the full circle: 93 degrees gives 93 / 360, about 0.26 of the disc.
    slice->fillAmount = toDegrees / 360.0f;
}

void AddSectorLabel(engine::GameObject* dial, const char* text, float atDegrees) {
    // Labels sit at 70% of the radius, 231 units from the hub. At 134 degrees that is about (-160,
    // 166), up and to the left.
    const float r = DIAL_RADIUS * 0.7f;
    AddLabel(dial, text, text, 76, ResultScreenArt::TEXT, {160, 100},
             {std::cos(atDegrees * DEG_TO_RAD) * r, std::sin(atDegrees * DEG_TO_RAD) * r});
}

// The multiplier dial: the arrow's three zones as coloured slices of a half disc, their
// labels, and the arrow turning about the hub.
engine::ui::RectTransform* AddDial(engine::GameObject* canvas, glm::vec2 position) {
    engine::GameObject* dial = &AddRect(canvas, "Dial", {DIAL_RADIUS * 2.0f, DIAL_RADIUS * 2.0f}, position)->Owner();
    // Every slice starts at 0 degrees, so they go from widest to narrowest and each covers the
    // beginning of the one before. What stays visible is x3 from 0 to 60, x5 from 60 to 93 and x2
    // from 93 to 175; in another order a wide slice would hide the narrow ones. The rim's radius
    // is 14 units larger, which leaves an edge around the zones.
    AddSector(dial, "Rim", ResultScreenArt::PANEL_EDGE, 180.0f, DIAL_RADIUS + 14.0f);
    AddSector(dial, "ZoneX2", engine::Color::FromHex(0x3C8CE8), WinBossSceneController::ARROW_FROM, DIAL_RADIUS);
    AddSector(dial, "ZoneX5", engine::Color::FromHex(0xE84C8C), 93.0f, DIAL_RADIUS);
    AddSector(dial, "ZoneX3", engine::Color::FromHex(0x3CC84B), 60.0f, DIAL_RADIUS);
    // Each label sits in the middle of its zone as the arrow sweeps it: (10 + 60) / 2 = 35, (60 +
    // 93) / 2 = 76.5 and (93 + 175) / 2 = 134.
    AddSectorLabel(dial, "x3", 35.0f);
    AddSectorLabel(dial, "x5", 76.5f);
    AddSectorLabel(dial, "x2", 134.0f);

    engine::ui::RectTransform* arrow = AddRect(dial, "Arrow", {DIAL_RADIUS - 20.0f, 30});
    // With the pivot at the middle of its left end, the arrow turns about the dial's centre, and
    // at angle 0 it points right, as the slices assume.
    arrow->pivot = {0.0f, 0.5f};
    auto* shaft = arrow->Owner().AddComponent<engine::ui::Image>();
    shaft->color = engine::Color::White();
    shaft->raycastTarget = false;
    engine::ui::RectTransform* tip = AddRect(&arrow->Owner(), "Tip", {56, 56});
    // Anchored to the shaft's far end, the tip follows the arrow's turning without code of its
    // own.
    tip->anchorMin = tip->anchorMax = {1.0f, 0.5f};
    auto* tipImage = tip->Owner().AddComponent<engine::ui::Image>();
    tipImage->sprite = ResultScreenArt::Disc();
    tipImage->color = engine::Color::White();
    tipImage->raycastTarget = false;

    // Added after the arrow so that it covers the shaft's inner end.
    engine::ui::Image* hub = AddImage(dial, "Hub", ResultScreenArt::PANEL_EDGE, {96, 96});
    hub->sprite = ResultScreenArt::Disc();
    hub->raycastTarget = false;
    return arrow;
}

} // namespace

// Portrait layout in canvas units (1080 x 1920, origin at the centre, y up): coins, title,
// reward, the multiplier dial, the claim button and the decline link below it.
void RegisterWinBossScene(engine::Runtime& runtime) {
    RegisterScreen<WinBossSceneController>(
        runtime, WinBossSceneController::WINBOSSSCENE_SCENE_NAME, [](ScreenParts<WinBossSceneController>& screen) {
            WinBossSceneController* c = screen.controller;
            engine::GameObject* canvas = &screen.canvas->Owner();
            AddBackdrop(canvas);
            c->_coinCounter = AddCoinCounter(canvas, {350, 860});
            c->_title = AddRibbonTitle(canvas, "Title", "BOSS DEFEATED!", ResultScreenArt::WIN_RIBBON, {0, 650});
            engine::ui::Text* reward = nullptr;
            c->_rewardUI = AddRewardPanel(canvas, {0, 430}, {640, 170}, reward);
            c->_rewardText = reward;

            c->_arrow = AddDial(canvas, {0, -40});

            engine::GameObject* buttons = &AddRect(canvas, "ButtonsUI", {640, 220}, {0, -360})->Owner();
            c->_buttonsUI = buttons;
            // The button's own caption stays empty because two labels replace it: a fixed "CLAIM"
            // above and the amount below, which the controller rewrites as the arrow swings.
            engine::ui::Button* claim =
                AddButton(buttons, "ClaimRewardButton", "", ResultScreenArt::CLAIM_BUTTON, {620, 210});
            c->_claimRewardButton = claim;
            AddLabel(&claim->Owner(), "Caption", "CLAIM", 60, ResultScreenArt::TEXT, {600, 80}, {0, 48});
            c->_bossClaimRewardText =
                AddLabel(&claim->Owner(), "BossClaimRewardText", "0", 88, ResultScreenArt::TEXT, {600, 110}, {0, -34});
            engine::ui::Image* badge =
                AddImage(&claim->Owner(), "AdBadge", ResultScreenArt::PANEL_EDGE, {92, 56}, {258, 72});
            badge->raycastTarget = false;
            AddLabel(&badge->Owner(), "Text", "AD", 40, ResultScreenArt::TEXT, {92, 56});

            // The decline button hangs on the canvas and not under ButtonsUI, so it does not scale
            // in with the claim button. The controller switches it on later and fades its caption
            // in from the zero alpha set here.
            engine::ui::Button* decline =
                AddButton(canvas, "LoseRewardButton", "", engine::Color::Clear(), {520, 110}, {0, -580});
            c->_loseRewardButton = decline;
            c->_loseItText = AddLabel(&decline->Owner(), "LoseItText", "NO THANKS", 58,
                                      engine::Color{1, 1, 1, 0.0f}, {520, 110});

            // Zero scale hides these parts until the presentation scales them in. The claim button
            // is hidden along with its parent, while the dial is left out and keeps its full size.
            for (engine::GameObject* part : {c->_title.Get(), c->_rewardUI.Get(), buttons})
                part->GetTransform().SetLocalScale(glm::vec3(0.0f));
            c->_coinCollectedEffect = AddCoinFlightEffect(canvas);
        });
}

} // namespace game
