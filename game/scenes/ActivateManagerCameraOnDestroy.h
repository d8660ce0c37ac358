#pragma once
// Shows the screen stack's background camera again when a screen's own camera goes away.

#include "engine/core/Component.h"

namespace game {

/// Put on a main screen's camera object by Manager when that screen hides the background
/// camera, so the view never ends up without any camera.
class ActivateManagerCameraOnDestroy : public engine::Component {
public:
    void OnDestroy() override;
};

} // namespace game
