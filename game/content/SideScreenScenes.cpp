/*
 * Builds the content of the small side screens in code: settings, privacy policy, notice and lost
 * connection. Registration pairs each scene name with a controller type and, where there is one, a
 * builder that receives the screen's canvas and controller. A builder lays a titled panel inside
 * the safe area, adds its widgets and stores in the controller those it has members for. No click
 * handlers are attached here; the builders only hand over references or add link components.
 */
#include "game/content/SideScreenScenes.h"

#include "engine/ui/RectTransform.h"
#include "game/diagnostics/CanvasSafeAreaResizer.h"
#include "game/diagnostics/OpenURLScript.h"
#include "game/scenes/NoInternetController.h"
#include "game/scenes/NoticeController.h"
#include "game/scenes/PolicyController.h"
#include "game/scenes/PopupTemplateController.h"
#include "game/scenes/ScreenBuilder.h"
#include "game/scenes/ScreenWidgets.h"
#include "game/scenes/SettingController.h"
#include "game/scenes/TemplateController.h"
#include "game/screens/HomeScreenArt.h"
#include "game/screens/ResultScreenArt.h"

namespace game {

namespace {
// The studio's published privacy policy; only ever opened as a plain https page.
constexpr const char* POLICY_URL = "https://www.tarvikgames.com/privacy-policy";

constexpr engine::Color PANEL = ResultScreenArt::PANEL;
// Shared by the switches' off state, the settings close button and the cross of the lost
// connection mark, so a change here recolours all three.
constexpr engine::Color OFF_MARK = engine::Color::FromHex(0xD9363E);
constexpr engine::Color SWITCH_ON = engine::Color::FromHex(0x3CC84B);
// Marks buttons that sit beside a screen's main action, such as reading the policy as opposed to
// accepting it.
constexpr engine::Color SECONDARY = engine::Color::FromHex(0x3C8CE8);

/// The first child of the canvas: a panel fitted into the safe area that holds the content.
template <class T>
engine::GameObject* SafePanel(ScreenParts<T>& screen) {
    // The resizer sits on the canvas but is given the child rectangle to work on, so content must
    // hang below that child to follow the safe area. The rectangle starts out stretched over the
    // whole canvas.
    engine::GameObject* canvas = &screen.canvas->Owner();
    engine::ui::RectTransform* safe = AddRect(canvas, "SafeArea", {0, 0});
    safe->StretchToParent(0.0f);
    auto* resizer = canvas->AddComponent<CanvasSafeAreaResizer>();
    resizer->safeAreaTransform = safe;
    return &safe->Owner();
}

// The edge is 16 units larger than the panel in both directions, which leaves a border of 8 on
// each side. The edge object is returned, not the inner panel, so widgets added by callers become
// siblings of the panel and whatever acts on the returned object takes the frame along.
engine::GameObject* Panel(engine::GameObject* parent, const std::string& title, glm::vec2 size) {
    engine::ui::Image* edge = AddImage(parent, "PanelEdge", ResultScreenArt::PANEL_EDGE, size + glm::vec2(16, 16));
    engine::ui::Image* panel = AddImage(&edge->Owner(), "Panel", PANEL, size);
    AddLabel(&panel->Owner(), "Title", title, 76, ResultScreenArt::TEXT_GOLD, {size.x - 60, 110},
             {0, size.y * 0.5f - 90});
    return &edge->Owner();
}

/// A switch button: its caption and, over it, the off-mark shown while the switch is off.
engine::ui::Button* Switch(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           glm::vec2 position, engine::Ref<engine::GameObject>& offIcon) {
    // The overlay is a child of the button and has the same size, so it moves with the button and
    // covers it completely. Keep the two sizes equal when changing either.
    engine::ui::Button* button = AddButton(parent, name, caption, SWITCH_ON, {600, 140}, position);
    // Dims the switch (its caption still reads through) and strikes it out.
    engine::ui::Image* off = AddImage(&button->Owner(), "OffIcon", engine::Color{0.1f, 0.1f, 0.12f, 0.7f}, {600, 140});
    // The overlay lies over the entire button; if it took part in raycasts it could catch the tap
    // meant to switch the setting back on.
    off->raycastTarget = false;
    engine::ui::Image* slash = AddImage(&off->Owner(), "Slash", OFF_MARK, {300, 14});
    slash->raycastTarget = false;
    slash->Owner().GetTransform().SetLocalEulerAngles({0, 0, 12});
    AddLabel(&off->Owner(), "Off", "OFF", 40, OFF_MARK, {120, 60}, {230, 0});
    // Points at the overlay's root, so showing or hiding that one object also covers the slash and
    // the OFF label below it.
    offIcon = &off->Owner();
    return button;
}

// The switches are 140 high and 170 apart, leaving gaps of 30; the buttons under them are 110 high
// and 130 apart, leaving 20. A new row needs a taller panel or a closer spacing, since the last
// button already ends at -515 and the panel at -590.
void BuildSetting(ScreenParts<SettingController>& screen) {
    SettingController* c = screen.controller;
    engine::GameObject* panel = Panel(SafePanel(screen), "SETTINGS", {760, 1180});
    c->_settingPanel = panel;
    c->_changeMusicButton = Switch(panel, "MusicButton", "MUSIC", {0, 300}, c->_musicOffIcon);
    c->_changeSoundButton = Switch(panel, "SoundButton", "SOUND", {0, 130}, c->_soundOffIcon);
    c->_changeVibrationButton = Switch(panel, "VibrationButton", "VIBRATION", {0, -40}, c->_vibrationOffIcon);
    c->Consent = AddButton(panel, "ConsentButton", "PRIVACY CHOICES", SECONDARY, {600, 110}, {0, -200});
    c->_policyButton = AddButton(panel, "PolicyButton", "PRIVACY POLICY", SECONDARY, {600, 110}, {0, -330});
    engine::ui::Button* social = AddButton(panel, "FollowUsButton", "FOLLOW US", HomeScreenArt::NODE_NEXT,
                                           {600, 110}, {0, -460});
    social->Owner().AddComponent<OpenURLScript>();
    // Centred near the panel's top right corner: half the panel is 380 by 590, and the button
    // reaches 385 by 595, just over the panel but still within its 8 unit border.
    c->_closeButton = AddButton(panel, "CloseButton", "X", OFF_MARK, {110, 110}, {330, 540});
}

void BuildPolicy(ScreenParts<PolicyController>& screen) {
    PolicyController* c = screen.controller;
    engine::GameObject* panel = Panel(SafePanel(screen), "PRIVACY POLICY", {860, 1100});
    engine::ui::Text* body = AddLabel(
        panel, "Body",
        "We keep your progress on this device. To show ads and improve the game we and our partners "
        "collect app usage and device data. You can change your privacy choices in Settings at any time.",
        44, ResultScreenArt::TEXT, {740, 520}, {0, 90});
    // This text has no line breaks of its own, unlike the messages of the notice and connection
    // screens, so it needs wrapping to fit its 740 wide box.
    body->wrap = true;
    engine::ui::Button* read = AddButton(panel, "ReadPolicyButton", "READ THE POLICY", SECONDARY, {600, 120}, {0, -260});
    // The link is carried by a component on the button itself, so the controller gets no reference
    // to this button, only to the accept button below.
    auto* link = read->Owner().AddComponent<OpenURLScript>();
    link->url = POLICY_URL;
    c->_acceptButton = AddButton(panel, "AcceptButton", "ACCEPT", ResultScreenArt::GO_BUTTON, {600, 150}, {0, -420});
}

void BuildNotice(ScreenParts<NoticeController>& screen) {
    NoticeController* c = screen.controller;
    engine::GameObject* panel = Panel(SafePanel(screen), "SORRY!", {800, 700});
    // The line breaks are placed by hand to suit the 700 wide box, so a longer message needs its
    // own breaks.
    c->_noticeText = AddLabel(panel, "NoticeText", "No video is available\nright now. Please try\nagain later.", 48,
                              ResultScreenArt::TEXT, {700, 260}, {0, 30});
    c->_acceptButton = AddButton(panel, "AcceptButton", "OK", ResultScreenArt::GO_BUTTON, {420, 140}, {0, -220});
}

// Unlike the other builders, this one stores nothing in its controller and adds no button, so the
// player has nothing to press on this panel.
void BuildNoInternet(ScreenParts<NoInternetController>& screen) {
    engine::GameObject* panel = Panel(SafePanel(screen), "NO INTERNET", {820, 820});
    // A signal mark: three bars and the cross of a lost connection.
    engine::GameObject* mark = &AddRect(panel, "SignalMark", {300, 220}, {0, 110})->Owner();
    for (int i = 0; i < 3; ++i) {
        // Heights come out as 70, 130 and 190. Raising each centre by half its height from -110
        // stands all three on the bottom edge of the 220 high mark.
        float h = 70.0f + 60.0f * static_cast<float>(i);
        AddImage(mark, "Bar" + std::to_string(i), HomeScreenArt::NODE_NEXT, {60, h},
                 {-90.0f + 90.0f * static_cast<float>(i), -110.0f + h * 0.5f})
            ->raycastTarget = false;
    }
    // Two strokes turned in opposite directions form the cross. They are added after the bars so
    // that they come later among the mark's children.
    for (float angle : {45.0f, -45.0f}) {
        engine::ui::Image* stroke = AddImage(mark, "Cross", OFF_MARK, {260, 26}, {0, 0});
        stroke->raycastTarget = false;
        stroke->Owner().GetTransform().SetLocalEulerAngles({0, 0, angle});
    }
    AddLabel(panel, "Text", "Please check your connection.\nThe game goes on as soon\nas you are back online.", 44,
             ResultScreenArt::TEXT, {740, 220}, {0, -210});
}
} // namespace

void RegisterSideScreenScenes(engine::Runtime& runtime) {
    RegisterScreen<SettingController>(runtime, SettingController::SETTING_SCENE_NAME, BuildSetting);
    RegisterScreen<PolicyController>(runtime, PolicyController::POLICY_SCENE_NAME, BuildPolicy);
    RegisterScreen<NoticeController>(runtime, NoticeController::NOTICE_SCENE_NAME, BuildNotice);
    RegisterScreen<NoInternetController>(runtime, NoInternetController::NOINTERNET_SCENE_NAME, BuildNoInternet);
    // The last two screens are registered without a builder, so no content for them is laid out
    // here.
    RegisterScreen<TemplateController>(runtime, TemplateController::TEMPLATE_SCENE_NAME);
    RegisterScreen<PopupTemplateController>(runtime, PopupTemplateController::POPUP_TEMPLATE_SCENE_NAME);
}

} // namespace game
