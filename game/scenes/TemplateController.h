#pragma once
// The starting point of a new full screen: a controller with no behaviour of its own.

#include <string>

#include "game/scenes/Controller.h"

namespace game {

/// Copy this class (and its scene "Template") to begin a new full screen.
class TemplateController : public Controller {
public:
    static constexpr const char* TEMPLATE_SCENE_NAME = "Template";
    std::string SceneName() const override { return TEMPLATE_SCENE_NAME; }
};

} // namespace game
