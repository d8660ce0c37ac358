/*
 * Registers the builder of the splash scene, which fills the canvas with a background, a ground,
 * texts and a loading bar. It gives the MainController its title, its bar and the callback that
 * the boot sequence runs once the saved records are loaded.
 */
#include "game/scenes/MainScene.h"

#include "engine/core/Color.h"
#include "game/scenes/MainController.h"
#include "game/scenes/ScreenBuilder.h"
#include "game/scenes/ScreenWidgets.h"

namespace game {

namespace {
constexpr engine::Color BACKGROUND = engine::Color::FromHex(0x2B7BD6);
constexpr engine::Color GROUND = engine::Color::FromHex(0x1F5FAF);
constexpr engine::Color TITLE = engine::Color::FromHex(0xFFFFFF);
constexpr engine::Color TITLE_SHADOW = engine::Color::FromHex(0x123C73);
constexpr engine::Color SUBTITLE = engine::Color::FromHex(0xFFD75E);
constexpr engine::Color BAR_BACK = engine::Color::FromHex(0x0C2A52);
constexpr engine::Color BAR_FILL = engine::Color::FromHex(0xFFC83A);
} // namespace

void RegisterMainScene(engine::Runtime& runtime, std::function<void()> onRecordsLoaded) {
    RegisterScreen<MainController>(
        runtime, MainController::MAIN_SCENE_NAME,
        [onRecordsLoaded = std::move(onRecordsLoaded)](ScreenParts<MainController>& screen) {
            engine::GameObject* canvas = &screen.canvas->Owner();
            AddFullScreenImage(canvas, "Background", BACKGROUND);
            AddImage(canvas, "Ground", GROUND, {1400, 700}, {0, -700});
            // Same text and size as the title, shifted by 8 and -8 units from its {0, 400} to form
            // the shadow; moving the title means moving this too.
            AddLabel(canvas, "TitleShadow", "CROWD RUN", 150, TITLE_SHADOW, {1000, 220}, {8, 392});
            screen.controller->title = AddLabel(canvas, "Title", "CROWD RUN", 150, TITLE, {1000, 220}, {0, 400});
            AddLabel(canvas, "Subtitle", "GATHER YOUR CROWD", 54, SUBTITLE, {1000, 90}, {0, 250});
            AddLabel(canvas, "Loading", "LOADING...", 48, TITLE, {800, 80}, {0, -520});
            screen.controller->loadProgress =
                AddFillBar(canvas, "LoadProgress", BAR_BACK, BAR_FILL, {760, 56}, {0, -620}, 8);
            // Copied, not moved, so the builder still holds the callback if the scene is built
            // again.
            screen.controller->onRecordsLoaded = onRecordsLoaded;
        });
}

} // namespace game
