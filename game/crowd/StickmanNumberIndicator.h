#pragma once
// The floating count label over a group of stickmen.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class WorldText;
}

namespace game {

class StickmanNumberIndicator : public engine::Component {
public:
    /// The label; found on the same object when not set.
    engine::Ref<engine::ui::WorldText> _stickmanNumberText;

    /// Shows `number` as a plain whole number (a minus sign for negatives, no grouping).
    void SetStickmanNumberText(int number);
    /// The text shown now (empty without a label).
    std::string Text() const;
};

} // namespace game
