/*
 * Adds two things to a gameplay scene while it is being built: a pool controller with its preload
 * list, and the testers' debug panel. The pool object is parented to the scene's root and the
 * panel to its canvas. The panel has a controller of its own, which is given the time label and
 * three of the buttons; the debug mode button works through its own component instead.
 */
#include "game/content/PlaySceneExtras.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/content/ArrowTemplates.h"
#include "game/content/CrowdEffectTemplates.h"
#include "game/content/CrowdTemplates.h"
#include "game/content/EnemyTemplates.h"
#include "game/diagnostics/DebugModeToggle.h"
#include "game/diagnostics/DebugObject.h"
#include "game/diagnostics/DebugSwitchActive.h"
#include "game/level/PoolController.h"
#include "game/scenes/ScreenWidgets.h"
#include "game/screens/HomeScreenArt.h"
#include "game/screens/PlaySceneDebugController.h"

namespace game {

namespace {
// Enough for the first gates and the first enemy group of the early levels; each pool is
// filled at a pace that keeps a frame's extra work to about twenty copies.
std::vector<SinglePoolObject> PreloadPools() {
    // Each row gives a template path, the number of copies and how many to make at a time: 120 at
    // 20 a step takes six steps.
    return {
        {CrowdTemplatePaths::PLAYER_STICKMAN, 120, 20},
        {EnemyTemplatePaths::ENEMY_STICKMAN, 40, 20},
        {EnemyTemplatePaths::ENEMY_ARCHER, 10, 10},
        {ArrowTemplatePaths::PLAYER_ARROW, 40, 20},
        {ArrowTemplatePaths::ENEMY_ARROW, 20, 20},
        {CrowdEffectTemplatePaths::UNIT_DEATH_EFFECT, 20, 10},
        {CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT, 4, 4},
    };
}

void BuildDebugPanel(engine::GameObject* canvas) {
    engine::ui::RectTransform* rect = AddRect(canvas, "DebugPanel", {260, 480}, {-400, 380});
    engine::GameObject* panel = &rect->Owner();
    // Sits on the object that parents the text and buttons, so switching that object off takes
    // them along.
    panel->AddComponent<DebugObject>();
    auto* debug = panel->AddComponent<PlaySceneDebugController>();
    // The backing only paints: with raycastTarget off it does not catch taps that fall between the
    // buttons.
    AddImage(panel, "Back", HomeScreenArt::PANEL, {260, 480})->raycastTarget = false;
    debug->_timePlayedText = AddLabel(panel, "TimePlayed", "Time: 0.0", 34, HomeScreenArt::HINT, {240, 50}, {0, 200});
    // Testers flip debug mode here; the ads debugger only shows while it is on.
    AddButton(panel, "DebugModeButton", "DEBUG", HomeScreenArt::NODE_NEXT, {230, 80}, {0, 120})
        ->Owner()
        .AddComponent<DebugModeToggle>()
        ->uiType = InteractType::Button;
    debug->_levelEditorButton = AddButton(panel, "LevelEditorButton", "EDITOR", HomeScreenArt::UNIT_BUTTON,
                                          {230, 80}, {0, 30});
    debug->_reloadButton = AddButton(panel, "ReloadButton", "RELOAD", HomeScreenArt::INCOME_BUTTON, {230, 80}, {0, -60});
    engine::ui::Button* ads = AddButton(panel, "MediationDebuggerButton", "ADS DEBUG", HomeScreenArt::AD_FACE,
                                        {230, 80}, {0, -170});
    debug->_mediationDebuggerButton = ads;
    auto* onlyInDebugMode = ads->Owner().AddComponent<DebugSwitchActive>();
    onlyInDebugMode->mode = DebugSwitchActive::Modes::ShowOnlyInDebugMode;
    // The button above can flip debug mode while this panel is open, so the ads button has to
    // follow the change and not just the mode it started with.
    onlyInDebugMode->listenToDebugModeChange = true;
}
} // namespace

void BuildPlaySceneExtras(ScreenParts<PlaySceneController>& scene) {
    engine::World& world = scene.controller->GetRuntime().GetWorld();
    engine::GameObject* pools = world.CreateGameObject("PoolController");
    pools->GetTransform().SetParent(&scene.root->GetTransform(), false);
    // The list is assigned once AddComponent has returned, so the controller cannot read it while
    // it is being added.
    pools->AddComponent<PoolController>()->_preloadPools = PreloadPools();
    BuildDebugPanel(&scene.canvas->Owner());
}

} // namespace game
