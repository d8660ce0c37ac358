#pragma once
// Makes sure the UI input dispatcher runs for as long as the screens need it.

#include "engine/core/Component.h"

namespace game {

/// On the persistent object spawned from "ScenesManager/PersistentEventSystem": when created
/// it installs the engine's UI system if the runtime has none, so screen canvases draw and
/// take pointers whatever mode the game was started in.
class PersistentEventSystem : public engine::Component {
public:
    void Awake() override;
};

} // namespace game
