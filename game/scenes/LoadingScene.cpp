/*
 * Registers the builder of the loading screen, which lays out a background, a title and a bar on
 * the canvas and hands the title and the bar to the LoadingController.
 */
#include "game/scenes/LoadingScene.h"

#include "engine/core/Color.h"
#include "game/scenes/LoadingController.h"
#include "game/scenes/ScreenBuilder.h"
#include "game/scenes/ScreenWidgets.h"

namespace game {

namespace {
constexpr engine::Color BACKGROUND = engine::Color::FromHex(0x1B2A4A);
constexpr engine::Color TITLE = engine::Color::FromHex(0xFFFFFF);
constexpr engine::Color BAR_BACK = engine::Color::FromHex(0x0C1426);
constexpr engine::Color BAR_FILL = engine::Color::FromHex(0x3CC84B);
} // namespace

void RegisterLoadingScene(engine::Runtime& runtime) {
    RegisterScreen<LoadingController>(
        runtime, LoadingController::SCENE_NAME, [](ScreenParts<LoadingController>& screen) {
            engine::GameObject* canvas = &screen.canvas->Owner();
            AddFullScreenImage(canvas, "Background", BACKGROUND);
            screen.controller->title =
                AddLabel(canvas, "Title", "LOADING...", 96, TITLE, {900, 160}, {0, 120});
            // LoadingController::Update writes its fill to this image every frame; without the
            // reference it would still advance its own value but show nothing.
            screen.controller->loadingBar =
                AddFillBar(canvas, "LoadingBar", BAR_BACK, BAR_FILL, {760, 56}, {0, -80}, 8);
        });
}

} // namespace game
