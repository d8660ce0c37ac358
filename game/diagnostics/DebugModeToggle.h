#pragma once
// Lets a tester flip the debug-mode switch from a button or a toggle.

#include "engine/core/Component.h"

namespace game {

/// Which widget on the same object drives the switch: Manual (the scene wires it), a Button
/// (each click flips it) or a Toggle (its value is the switch).
enum class InteractType { Manual = 0, Button = 1, Toggle = 2 };

class DebugModeToggle : public engine::Component {
public:
    InteractType uiType = InteractType::Button;

    /// First active: with a toggle, shows the switch's value without raising its event and
    /// follows its changes; with a button, flips on each click. A missing widget is ignored.
    void Start() override;
    void ToggleDebugMode();
    void ToggleDebugMode(bool active);
};

} // namespace game
