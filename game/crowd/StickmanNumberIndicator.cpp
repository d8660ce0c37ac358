/*
 * Writes a count into a world-space text label and reads the label's text back.
 */
#include "game/crowd/StickmanNumberIndicator.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/WorldText.h"

namespace game {

void StickmanNumberIndicator::SetStickmanNumberText(int number) {
    // Looked up on first use and then kept; without a label the call does nothing.
    if (!_stickmanNumberText)
        _stickmanNumberText = Owner().GetComponent<engine::ui::WorldText>();
    if (auto* label = _stickmanNumberText.Get())
        label->text = std::to_string(number);
}

std::string StickmanNumberIndicator::Text() const {
    auto* label = _stickmanNumberText.Get();
    return label != nullptr ? label->text : std::string();
}

} // namespace game
