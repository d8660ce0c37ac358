#pragma once
// Base of the play scene's two overlay states (the home screen and the in-play HUD).

#include "engine/core/Component.h"

namespace game {

/// PlaySceneUIController calls EnterState when a state becomes current, ExitState when it
/// stops being current, and DoActionUpdate every frame while it is current.
class AbstractPlaySceneUIState : public engine::Component {
public:
    virtual void EnterState() = 0;
    virtual void ExitState() = 0;
    virtual void DoActionUpdate() = 0;
};

} // namespace game
