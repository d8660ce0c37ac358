/*
 * Builds the whole interface laid over the gameplay scene in code: the home screen, the progress
 * bar of the run and the flash for the horror theme. Small helpers create pictures, labels and
 * upgrade buttons, and the larger builders place them and store references to them in the
 * controllers that drive them later. Creation order matters throughout, because later siblings
 * draw over earlier ones. The entry point at the end creates the two state objects first, has the
 * builders fill them, and then hands both to the UI controller.
 */
#include "game/screens/PlaySceneOverlay.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "game/audio/ChangeTheme.h"
#include "game/audio/ChangeThemeCamera.h"
#include "game/audio/GlitchAnimate.h"
#include "game/scenes/ScreenWidgets.h"
#include "game/screens/CoinUIController.h"
#include "game/screens/ColorWheelController.h"
#include "game/screens/GamePlayUIState.h"
#include "game/screens/HomeScreenArt.h"
#include "game/screens/MainMenuUIState.h"
#include "game/screens/PlaySceneUIController.h"
#include "game/screens/PlayerUpgradesUIController.h"
#include "game/screens/ProgressMapBar.h"
#include "game/screens/ResultScreenArt.h"
#include "game/screens/UpgradeButtonUIController.h"

namespace game {

namespace {

// Pictures and labels of the overlay never take touches: a touch anywhere but a button starts
// the level.
engine::ui::Image* Picture(engine::GameObject* parent, const std::string& name, const engine::ui::Sprite& sprite,
                           const engine::Color& tint, glm::vec2 size, glm::vec2 position) {
    engine::ui::Image* image = AddImage(parent, name, tint, size, position);
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}
engine::ui::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, int size,
                        const engine::Color& colour, glm::vec2 box, glm::vec2 position) {
    engine::ui::Text* label = AddLabel(parent, name, text, size, colour, box, position);
    label->raycastTarget = false;
    return label;
}

// Builds one upgrade button and wires its controller to the parts it drives. The texts "LV 1" and
// "300" are only starting values. The controller sits on the button's own object, so the Owner()
// of the returned pointer is the whole button, which is how BuildHomeScreen registers it with the
// menu.
UpgradeButtonUIController* UpgradeButton(engine::GameObject* parent, const std::string& name,
                                         const std::string& caption, const engine::ui::Sprite& icon,
                                         const engine::Color& colour, glm::vec2 position) {
    engine::ui::Button* button = AddButton(parent, name, "", colour, {300, 330}, position);
    engine::GameObject* face = &button->Owner();
    auto* c = face->AddComponent<UpgradeButtonUIController>();
    c->_button = button;
    c->_background = face->GetComponent<engine::ui::Image>();
    Picture(face, "Icon", icon, engine::Color::White(), {110, 110}, {0, 80});
    Label(face, "Caption", caption, 40, HomeScreenArt::HINT, {290, 50}, {0, 150});
    c->_levelText = Label(face, "Level", "LV 1", 40, HomeScreenArt::HINT, {290, 50}, {0, 0});
    engine::GameObject* price = &AddRect(face, "Price", {280, 90}, {0, -95})->Owner();
    c->_price = price;
    Picture(price, "Coin", ResultScreenArt::Coin(), engine::Color::White(), {60, 60}, {-90, 0});
    c->_priceText = Label(price, "PriceText", "300", 52, HomeScreenArt::HINT, {180, 70}, {30, 0});
    // Takes the same place as the price, {0, -95}, so the two cover each other if both are active.
    // The face and its text ignore touches, which leaves the click to the button underneath.
    engine::GameObject* ad = &AddImage(face, "WatchAd", HomeScreenArt::AD_FACE, {240, 80}, {0, -95})->Owner();
    ad->GetComponent<engine::ui::Image>()->raycastTarget = false;
    Label(ad, "AdText", "FREE (AD)", 40, engine::Color::White(), {230, 70}, {0, 0});
    c->_watchAd = ad;
    engine::GameObject* short_ = &Label(face, "NotEnough", "NOT ENOUGH", 30, HomeScreenArt::PRICE_SHORT, {290, 40},
                                        {0, -150})->Owner();
    c->notEnough = short_;
    c->_arrow = &Picture(face, "Arrow", HomeScreenArt::Arrow(), HomeScreenArt::ARROW, {80, 80}, {110, 190})->Owner();
    c->_arrow->SetActive(false);
    return c;
}

// The session must not be null, as it is used at once. The player data may be null here: it is
// passed on as it is, and the colour wheel falls back to grey. Parts are added from back to front,
// so moving a block changes what covers what.
void BuildHomeScreen(engine::GameObject* canvas, PlaySceneController* session, MainMenuUIState* menu) {
    PlayerData* playerData = session->GetPlayerData();
    engine::GameObject* root = &menu->Owner();

    engine::ui::Image* back = AddFullScreenImage(root, "BackGround", engine::Color{0.0f, 0.0f, 0.0f, 0.12f});
    back->raycastTarget = false;
    menu->_backGround = &back->Owner();

    menu->_currentLevelText = Label(root, "LevelText", "Level 1", 84, HomeScreenArt::HINT, {700, 110}, {0, 780});

    // The gear: a toothed wheel drawn from discs and bars.
    engine::ui::Button* settings = AddButton(root, "SettingButton", "", HomeScreenArt::PANEL, {130, 130}, {-420, 880});
    engine::GameObject* gear = &settings->Owner();
    // Four bars through the centre, turned by 0, 45, 90 and 135 degrees, give eight teeth. Each
    // bar is 96 long and the disc drawn over them is 72 wide, so 12 units stick out at either end.
    for (int i = 0; i < 4; ++i) {
        engine::ui::Image* tooth = AddImage(gear, "Tooth" + std::to_string(i), engine::Color::White(), {96, 22});
        tooth->raycastTarget = false;
        tooth->Owner().GetTransform().SetLocalEulerAngles({0, 0, 45.0f * static_cast<float>(i)});
    }
    Picture(gear, "Wheel", HomeScreenArt::Disc(), engine::Color::White(), {72, 72}, {0, 0});
    Picture(gear, "Hub", HomeScreenArt::Disc(), HomeScreenArt::BAR_BACK, {30, 30}, {0, 0});
    menu->_settingButton = gear;

    engine::GameObject* coins = &AddImage(root, "CoinUI", HomeScreenArt::PANEL, {300, 100}, {360, 880})->Owner();
    coins->GetComponent<engine::ui::Image>()->raycastTarget = false;
    Picture(coins, "Coin", ResultScreenArt::Coin(), engine::Color::White(), {76, 76}, {-100, 0});
    auto* coinUI = coins->AddComponent<CoinUIController>();
    coinUI->_coinParent = coins;
    coinUI->_coinText = Label(coins, "CoinText", "0", 56, ResultScreenArt::TEXT_GOLD, {200, 80}, {35, 0});
    coinUI->_playerData = playerData;
    menu->_coinUI = coins;

    // The stage map: three nodes on a line, the boss at its end.
    engine::GameObject* map = &AddRect(root, "ProgressMap", {760, 140}, {0, 640})->Owner();
    auto* mapBar = map->AddComponent<ProgressMapBar>();
    // Added before the nodes so that they cover it. It is 620 long and centred at -40, so it runs
    // from x -350 to 270, from inside the first node to inside the boss disc.
    AddImage(map, "Line", HomeScreenArt::BAR_BACK, {620, 14}, {-40, 0})->raycastTarget = false;
    for (int i = 0; i < 3; ++i) {
        // The nodes stand at x -330, -140 and 50, and the boss disc follows at 280. Each label is
        // a child of its node, so it moves and hides with it.
        engine::ui::Image* node = Picture(map, "Node" + std::to_string(i), HomeScreenArt::Disc(),
                                          HomeScreenArt::NODE_NEXT, {100, 100}, {-330.0f + 190.0f * i, 0});
        mapBar->images[static_cast<size_t>(i)] = node;
        mapBar->texts[static_cast<size_t>(i)] = Label(&node->Owner(), "Label", "", 40, engine::Color::White(),
                                                      {100, 60}, {0, 0});
    }
    engine::ui::Image* bossBack = Picture(map, "BossBack", HomeScreenArt::Disc(), HomeScreenArt::BOSS, {140, 140},
                                          {280, 0});
    mapBar->_boss = Picture(&bossBack->Owner(), "Boss", HomeScreenArt::Crown(), engine::Color::White(), {100, 100},
                            {0, 4});
    mapBar->_themeIcon = Picture(map, "ThemeIcon", engine::ui::Sprite{}, engine::Color::White(), {120, 120}, {-460, 0});
    menu->_progressMap = map;

    // The hints: a pulsing hand and its caption.
    engine::GameObject* hint = &AddRect(root, "InstructionUI", {800, 300}, {0, -120})->Owner();
    Picture(hint, "Hand", HomeScreenArt::Hand(), engine::Color::White(), {140, 140}, {0, 60});
    Label(hint, "Text", "TAP TO PLAY", 64, HomeScreenArt::HINT, {800, 90}, {0, -70});
    menu->_instructionUI = hint;
    engine::GameObject* firstHint = &AddRect(root, "FirstLevelInstructionUI", {900, 360}, {0, -200})->Owner();
    Picture(firstHint, "Hand", HomeScreenArt::Hand(), engine::Color::White(), {160, 160}, {0, 80});
    Label(firstHint, "Text", "HOLD AND DRAG TO RUN", 64, HomeScreenArt::HINT, {900, 90}, {0, -60});
    Label(firstHint, "Sub", "Steer your crowd through the gates", 40, HomeScreenArt::HINT, {900, 60}, {0, -130});
    menu->_firstLevelInstructionUI = firstHint;

    // Darkens what was added to the root before it. The upgrade buttons come after it and stay
    // bright, which draws the eye to them while the pointer is shown. It ignores touches, so it
    // does not block the parts it covers.
    engine::ui::Image* pointerBack =
        AddFullScreenImage(root, "InstructionBG", engine::Color{0.0f, 0.0f, 0.0f, 0.45f});
    pointerBack->raycastTarget = false;
    menu->_instructionBG = &pointerBack->Owner();

    engine::GameObject* upgrades = &AddRect(root, "Upgrades", {700, 360}, {0, -600})->Owner();
    auto* upgradesUI = upgrades->AddComponent<PlayerUpgradesUIController>();
    upgradesUI->_playerData = playerData;
    UpgradeButtonUIController* unit = UpgradeButton(upgrades, "UnitUpgradeButton", "MORE UNITS",
                                                    HomeScreenArt::Stickman(), HomeScreenArt::UNIT_BUTTON, {-180, 0});
    UpgradeButtonUIController* income = UpgradeButton(upgrades, "IncomeUpgradeButton", "MORE INCOME",
                                                      HomeScreenArt::CoinStack(), HomeScreenArt::INCOME_BUTTON,
                                                      {180, 0});
    upgradesUI->_unitUpgradeButton = unit;
    upgradesUI->_incomeUpgradeButton = income;
    menu->_unitUpgradeButton = &unit->Owner();
    menu->_incomeUpgradeButton = &income->Owner();
    // The pointer at the unit button sits above the dark background (later sibling).
    menu->_upgradeInstruction =
        &Picture(upgrades, "UpgradeInstruction", HomeScreenArt::Hand(), engine::Color::White(), {140, 140},
                 {-120, -230})->Owner();
    // A click on either upgrade button dismisses both the hand and the dark background. On levels
    // where they are already hidden this changes nothing. The reference is checked at click time
    // because the menu may be gone by then.
    for (engine::ui::Button* button : {unit->_button.Get(), income->_button.Get()})
        button->onClick.AddListener([menu = engine::Ref<MainMenuUIState>(menu)] {
            if (MainMenuUIState* m = menu.Get()) {
                if (engine::GameObject* o = m->_upgradeInstruction.Get())
                    o->SetActive(false);
                if (engine::GameObject* o = m->_instructionBG.Get())
                    o->SetActive(false);
            }
        });

    // The colour wheel: one sector per crowd colour, a pointer on top.
    engine::ui::Button* wheelButton =
        AddButton(root, "PickColorButton", "", HomeScreenArt::PANEL, {240, 300}, {400, 250});
    engine::GameObject* wheelRoot = &wheelButton->Owner();
    auto* wheelController = wheelRoot->AddComponent<ColorWheelController>();
    wheelController->_button = wheelButton;
    wheelController->_playerData = playerData;
    // A separate object for the sectors alone, so the wheel can turn while the pointer, the
    // caption and the ad mark, which are children of the outer button, stay still.
    engine::GameObject* wheel = &AddRect(wheelRoot, "Wheel", {190, 190}, {0, 20})->Owner();
    // Taken from the controller so that the number of sectors drawn matches the number it works
    // with.
    const int sectors = wheelController->_maxNumberOfColor;
    for (int i = 0; i < sectors; ++i) {
        engine::Color colour = engine::Color::FromHex(0xCCCCCC);
        // With fewer colours than sectors the palette repeats: for 6 sectors and 4 colours, sector
        // 4 shows colour 0 and sector 5 colour 1. Without player data or with an empty palette all
        // sectors stay grey. The palette's entries must not be null, since they are dereferenced
        // directly.
        if (playerData != nullptr && !playerData->_stickmanColors.empty())
            colour = playerData->_stickmanColors[static_cast<size_t>(i) % playerData->_stickmanColors.size()]
                         ->GetColor(engine::ColorProperty::Main);
        engine::ui::Image* sector = Picture(wheel, "Sector" + std::to_string(i), HomeScreenArt::Disc(), colour,
                                            {190, 190}, {0, 0});
        // Every sector is a full-size disc of which only a slice is drawn. With 6 sectors each
        // fills 1/6, or 60 degrees, and the rotation below moves each one a further 60 degrees, so
        // together they close the circle without overlapping.
        sector->type = engine::ui::ImageType::Filled;
        sector->fillMethod = engine::ui::FillMethod::Radial360;
        sector->fillOrigin = 2;
        sector->fillAmount = 1.0f / static_cast<float>(sectors);
        // Sector i is centred on the pointer when the wheel stands at its sector angle.
        sector->Owner().GetTransform().SetLocalEulerAngles({0, 0, 360.0f * i / sectors});
    }
    // Sits near the wheel's top edge: the wheel is centred at y 20 with a radius of 95, so its rim
    // is at 115 and the pointer's centre at 110.
    Picture(wheelRoot, "Pointer", HomeScreenArt::Arrow(), engine::Color::White(), {50, 50}, {0, 110})
        ->Owner().GetTransform().SetLocalEulerAngles({0, 0, 180});
    Label(wheelRoot, "Caption", "COLOR", 36, HomeScreenArt::HINT, {230, 50}, {0, -110});
    engine::GameObject* adIcon = &AddImage(wheelRoot, "AdIcon", HomeScreenArt::AD_FACE, {70, 44}, {85, 125})->Owner();
    adIcon->GetComponent<engine::ui::Image>()->raycastTarget = false;
    Label(adIcon, "Ad", "AD", 30, engine::Color::White(), {70, 44}, {0, 0});
    wheelController->_wheel = wheel;
    wheelController->_adIcon = adIcon;
    menu->_pickColorButton = wheelRoot;
    (void)canvas;
}

// The bar is 620 wide, from x -310 to 310. The 110-wide discs at -360 and 360 reach in to -305 and
// 305, so they cover its ends by 5 units. They are added after the bar for that reason.
void BuildHud(GamePlayUIState* hud) {
    engine::GameObject* root = &hud->Owner();
    engine::GameObject* bar = &AddRect(root, "ProgressBar", {760, 120}, {0, 800})->Owner();
    hud->_progressBar = bar;
    engine::ui::Image* fill =
        AddFillBar(bar, "Bar", HomeScreenArt::BAR_BACK, HomeScreenArt::BAR_FILL, {620, 44}, {0, 0}, 6);
    fill->raycastTarget = false;
    hud->_progressBarFill = fill;
    engine::ui::Image* levelBack =
        Picture(bar, "LevelBack", HomeScreenArt::Disc(), HomeScreenArt::NODE_CURRENT, {110, 110}, {-360, 0});
    hud->_currentLevelText = Label(&levelBack->Owner(), "LevelText", "1", 52, engine::Color::White(), {110, 80}, {0, 0});
    engine::ui::Image* boss = Picture(bar, "End", HomeScreenArt::Disc(), HomeScreenArt::BOSS, {110, 110}, {360, 0});
    Picture(&boss->Owner(), "Crown", HomeScreenArt::Crown(), engine::Color::White(), {80, 80}, {0, 0});
}

// The rectangle starts with no size and is then stretched to its parent with no margin, so it
// follows the parent's size instead of holding a fixed one.
engine::GameObject* FullRect(engine::GameObject* parent, const std::string& name) {
    engine::ui::RectTransform* rect = AddRect(parent, name, {0, 0});
    rect->StretchToParent(0.0f);
    return &rect->Owner();
}

constexpr engine::Color HORROR_TINT{0.4f, 0.0f, 0.1f, 0.35f};

// The torn scan lines of the horror flash: bands of cyan, magenta and dark across the screen,
// some of them broken sideways, fixed so that every flash looks the same.
std::shared_ptr<engine::Image> GlitchBands() {
    constexpr int W = 54, H = 96;
    // Starts fully transparent, so pixels that no band writes let the level show through. The
    // picture is small on purpose of scale: stretched over the full screen, each pixel becomes a
    // coarse block.
    auto picture = std::make_shared<engine::Image>(W, H, engine::Color::Clear());
    const engine::Color cyan{0.0f, 0.95f, 0.9f, 0.85f}, magenta{0.95f, 0.0f, 0.6f, 0.85f}, dark{0.02f, 0.0f, 0.05f, 0.7f};
    // State of a xorshift generator. It must not be zero, because zero would only ever yield zero.
    // The seed is constant, and the picture depends on the order of the draws, so adding or moving
    // a call to next() changes every band after it.
    uint32_t state = 0x9E3779B9u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    // The outer loop has no step of its own: the inner loop advances y row by row. A band is 1 to
    // 4 rows high, and the last one is cut off at the bottom of the picture.
    for (int y = 0; y < H;) {
        const int rows = 1 + static_cast<int>(next() % 4);
        // Of the five values, 0, 1 and 2 select a colour and 3 and 4 leave a gap.
        const uint32_t kind = next() % 5;
        // Ranges from -6 to 5. A shift of 4 paints columns 4 to 53, and a shift of -6 paints
        // columns 0 to 47, so a band is broken at one side only and never written outside the
        // picture.
        const int shift = static_cast<int>(next() % 12) - 6;
        for (int r = 0; r < rows && y < H; ++r, ++y) {
            if (kind >= 3)
                continue; // a gap: the level shows through
            const engine::Color c = kind == 0 ? cyan : kind == 1 ? magenta : dark;
            for (int x = std::max(0, shift); x < std::min(W, W + shift); ++x)
                picture->SetPixel(x, y, c);
        }
    }
    return picture;
}

// The flash when the level turns horror: a pale full-screen flash and the glitch bands over
// it, both fading over 2 s, and the level's own darkening (a night-purple fog, the same sky
// the camera turns to, a blood-red tint over the scene but not the HUD), run by the scene's
// reaction to "HorrorTheme". The next level's theme clears the tint.
void BuildHorrorFlash(engine::Runtime& runtime, engine::GameObject* canvas) {
    engine::GameObject* flashObject = FullRect(canvas, "HorrorFlash");
    auto* flash = flashObject->AddComponent<engine::ui::Image>();
    flash->SetColor({0.85f, 0.95f, 1.0f, 0.75f});
    flash->raycastTarget = false;
    // A child of the flash, so it draws over it and is switched on and off with it.
    engine::GameObject* bandsObject = FullRect(flashObject, "GlitchBands");
    auto* bands = bandsObject->AddComponent<engine::ui::Image>();
    bands->sprite = engine::ui::Sprite::FromImage(GlitchBands(), "GlitchBands");
    bands->raycastTarget = false;
    flashObject->SetActive(false);
    // The animator and the reaction go on the canvas, not on the flash object, which has just been
    // switched off.
    auto* glitch = canvas->AddComponent<GlitchAnimate>();
    glitch->image = flash;
    glitch->image1 = bands;
    auto* reaction = canvas->AddComponent<ChangeTheme>();
    reaction->changeThemeEvent.name = "HorrorTheme";
    reaction->changeThemeEvent.theme = "Horror";
    // Holds a plain pointer, which relies on the animator and the reaction sharing the canvas's
    // lifetime.
    reaction->changeThemeEvent.even.push_back([glitch] { glitch->Play(); });
    engine::Runtime* rt = &runtime;
    reaction->changeThemeEvent.even.push_back([rt] {
        // The renderer is looked up when the event fires, not while the scene is being built. The
        // runtime is held by pointer and must outlive the reaction.
        engine::RenderSystem* render = engine::RenderSystem::Find(*rt);
        if (render == nullptr)
            return; // headless without a renderer: nothing to darken
        engine::RenderSettings& settings = render->Settings();
        // Fog and background get the same colour, so distant parts of the level fade into the sky
        // without a visible edge. These settings belong to the renderer, not to the overlay, so
        // removing the overlay does not undo them.
        settings.fogColor = ChangeThemeCamera::HORROR_SKY;
        settings.backgroundWithoutCamera = ChangeThemeCamera::HORROR_SKY;
        settings.screenTint = HORROR_TINT;
        settings.tintOverUi = false;
    });
}

} // namespace

void BuildPlaySceneOverlay(ScreenParts<PlaySceneController>& scene) {
    engine::GameObject* canvas = &scene.canvas->Owner();
    auto* ui = canvas->AddComponent<PlaySceneUIController>();
    // Both states are created before their contents, because the builders store references in them
    // and use their objects as roots. The home screen comes first, so the run's HUD draws over it.
    auto* menu = FullRect(canvas, "MainMenuUI")->AddComponent<MainMenuUIState>();
    auto* hud = FullRect(canvas, "GamePlayUI")->AddComponent<GamePlayUIState>();
    BuildHomeScreen(canvas, scene.controller, menu);
    BuildHud(hud);
    ui->_mainMenuState = menu;
    ui->_gamePlayState = hud;
    BuildHorrorFlash(scene.controller->GetRuntime(), canvas); // last, so it draws over the rest
}

} // namespace game
