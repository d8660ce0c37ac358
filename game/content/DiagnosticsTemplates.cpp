/*
 * Registers the error toast as a template: a canvas whose ToastMessage component is given the
 * label and button it works with.
 */
#include "game/content/DiagnosticsTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiFactory.h"
#include "game/diagnostics/ToastMessage.h"
#include "game/scenes/ScreenWidgets.h"
#include "game/screens/HomeScreenArt.h"

namespace game {

void RegisterDiagnosticsTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(ToastMessage::TEMPLATE_PATH, [](engine::Runtime& rt) {
        engine::GameObject* canvas = engine::ui::CreateCanvas(rt.GetWorld(), "ToastMessageCanvas", TOAST_SORTING_ORDER);
        auto* toast = canvas->AddComponent<ToastMessage>();
        engine::GameObject* strip =
            &AddImage(canvas, "Strip", engine::Color{0.08f, 0.02f, 0.03f, 0.88f}, {1000, 220}, {0, 620})->Owner();
        // Offsets are from the strip's centre: the text spans -480 to 280 and the button 320 to
        // 480, leaving 40 between them inside the strip's ±500.
        toast->text = AddLabel(strip, "Text", "", 36, HomeScreenArt::HINT, {760, 200}, {-100, 0});
        toast->button = AddButton(strip, "OkButton", "OK", HomeScreenArt::INCOME_BUTTON, {160, 110}, {400, 0});
        return canvas;
    });
}

} // namespace game
