#pragma once
// A short message popped up over the game for a few seconds, with an OK button to drop it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

/// The component of the toast template "ToastMessageCanvas". Each ShowMessage spawns its own
/// copy, so several toasts may be on screen together. The lifetime runs on real time: toasts
/// also go away while a popup holds the game's time at 0.
class ToastMessage : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "ToastMessageCanvas";

    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Button> button;

    /// Spawns the template and sets it up; without the template logs an error and shows nothing.
    static ToastMessage* ShowMessage(const std::string& message, float seconds);
    /// Sets the label and destroys the copy after `seconds` of real time.
    void Setup(const std::string& message, float seconds);
    /// Destroys the toast at once.
    void OnOkButtonClick();

    /// First active: binds the OK button.
    void Start() override;

private:
    engine::Coroutine CloseAfter(float seconds);
    bool _bound = false;
};

} // namespace game
