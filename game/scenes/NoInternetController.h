#pragma once
// The no-internet screen "NoInternet": covers the game while the network is gone.

#include <any>
#include <string>

#include "game/core/RuntimeInstance.h"
#include "game/scenes/Controller.h"

namespace game {

/// OnActive makes it the instance and sets the time scale to 0. The connectivity checker
/// opens and closes it and restores the time scale; the back key does nothing, since a
/// player could otherwise dismiss it and leave the game frozen underneath.
class NoInternetController : public Controller {
public:
    static constexpr const char* NOINTERNET_SCENE_NAME = "NoInternet";

    /// The live screen, or null (absent once its scene is unloaded).
    static NoInternetController* Instance() { return RuntimeInstance<NoInternetController>::Get(); }

    std::string SceneName() const override { return NOINTERNET_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override {}
};

} // namespace game
