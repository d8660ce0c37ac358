#pragma once
// Hides its object on the platforms listed for it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/device/Platform.h"

namespace game {

class PlatformCheckSwitchActive : public engine::Component {
public:
    std::vector<engine::RuntimePlatform> deactivePlatforms;
    bool active = true;

    /// First active: on a listed platform (the device layer's answer) clears `active` and
    /// deactivates the object.
    void Start() override;
};

} // namespace game
