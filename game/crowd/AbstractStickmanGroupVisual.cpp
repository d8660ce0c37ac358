/*
 * Links a visual to its brain; a null brain leaves the group not ranged.
 */
#include "game/crowd/AbstractStickmanGroupVisual.h"

#include "game/crowd/AbstractStickmansBrain.h"

namespace game {

void AbstractStickmanGroupVisual::SetUpGroup(AbstractStickmansBrain* brain) {
    _groupBrain = brain;
    _isRange = brain != nullptr && brain->GetIfIsRangeGroup();
}

} // namespace game
