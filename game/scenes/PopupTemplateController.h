#pragma once
// The starting point of a new popup: a controller with no behaviour of its own.

#include <string>

#include "game/scenes/Controller.h"

namespace game {

/// Copy this class (and its scene "PopupTemplate") to begin a new popup; the stack gives it
/// the dimming shield and the back key closes it.
class PopupTemplateController : public Controller {
public:
    static constexpr const char* POPUP_TEMPLATE_SCENE_NAME = "PopupTemplate";
    std::string SceneName() const override { return POPUP_TEMPLATE_SCENE_NAME; }
};

} // namespace game
