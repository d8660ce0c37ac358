#pragma once
// Logs an analytics event when the button on its object is pressed or its toggle is flipped.

#include <string>

#include "engine/core/Component.h"

namespace game {

/// Put on an object with an engine::ui::Button (`uiType` Button) or Toggle (`uiType` Toggle).
/// When it first becomes active (Start) and `autoAddListener` is set it subscribes to the
/// control; a missing control is reported by Validate.
class LogFirebaseEventOnClick : public engine::Component {
public:
    enum class UIType { Button = 0, Toggle = 1 };

    std::string eventName = "Unset";
    bool autoAddListener = true;
    std::string eventName_ToggleOff;
    UIType uiType = UIType::Button;

    void Start() override;
    /// Logs `eventName`.
    void LogClick();
    /// Logs `eventName` when `isOn`, else `eventName_ToggleOff`.
    void LogClick(bool isOn);
    /// Prints "<object> LogFirebaseEventOnClick No button component" (or "No toggle
    /// component") when `autoAddListener` is set and the expected control is missing.
    void Validate() const;
};

} // namespace game
