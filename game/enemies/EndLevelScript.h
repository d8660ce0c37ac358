#pragma once
// The plain ending: a finish line whose trigger tells the play session the crowd arrived.

#include "game/level/AbstractEndLevelController.h"

namespace game {

/// An ending without behaviour of its own: it stores the stage data, reports the arrival once
/// and can be marked finished. Levels whose ending is not authored yet end here.
class EndLevelScript : public AbstractEndLevelController {
public:
    void FinishEndLevel() override { _isEndLevelEnded = true; }
};

} // namespace game
