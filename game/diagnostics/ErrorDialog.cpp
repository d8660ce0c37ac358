#include "game/diagnostics/ErrorDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/CommonFunctions.h"

namespace game {

void ErrorDialog::Start() { CommonFunctions::SetRootThenDontDestroy(&Owner()); }

void ErrorDialog::SetText(const std::string& text) {
    if (engine::ui::Text* label = errorText.Get())
        label->SetText(text);
}

void ErrorDialog::AddText(const std::string& text) {
    if (engine::ui::Text* label = errorText.Get())
        label->SetText(label->text + text);
}

void ErrorDialog::Close() {
    if (!Owner().IsDestroyed())
        Owner().GetWorld().Destroy(&Owner());
}

} // namespace game
