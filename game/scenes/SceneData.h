#pragma once
// What the screen stack keeps about one screen being loaded or shown: its opener's data,
// callbacks, scene handle, load mode and canvas order.

#include <any>
#include <cstdint>
#include <functional>

#include "engine/core/Scene.h"

namespace game {

/// One per scene name in Manager's map. Shared between the map and the screen's controller,
/// so the scene handle filled in when the engine reports the scene loaded reaches both.
struct SceneData {
    /// What the opener passed; handed unchanged to the controller's OnActive.
    std::any data;
    /// Called when the added screen has finished its show animation.
    std::function<void()> onShown;
    /// Called when the added screen has finished its hide animation.
    std::function<void()> onHidden;
    /// Engine scene handle, 0 until the scene has been reported loaded; used to unload it.
    int scene = 0;
    engine::LoadSceneMode loadSceneMode = engine::LoadSceneMode::Single;
    /// Canvas order given to the screen's canvases whose own order is 0.
    int32_t canvasSortOrder = 0;
};

} // namespace game
