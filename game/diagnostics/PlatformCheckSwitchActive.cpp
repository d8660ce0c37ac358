/*
 * Looks the current platform up in the component's list once, at Start, and switches the object
 * off on a match.
 */
#include "game/diagnostics/PlatformCheckSwitchActive.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"

namespace game {

void PlatformCheckSwitchActive::Start() {
    engine::Device* device = GetRuntime().GetSystem<engine::Device>();
    // Without a device system the engine's own answer is used.
    const engine::RuntimePlatform platform = device != nullptr ? device->Platform() : engine::CurrentPlatform();
    if (std::find(deactivePlatforms.begin(), deactivePlatforms.end(), platform) != deactivePlatforms.end()) {
        active = false;
        Owner().SetActive(false);
    }
}

} // namespace game
