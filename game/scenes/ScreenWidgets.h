#pragma once
// Small builders for the widgets screens are made of: panels, labels, buttons, fill bars.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

/// A child UI object of `parent` with a rect transform centred in the parent, `size` canvas
/// units large, its pivot `position` units from the parent's centre.
engine::ui::RectTransform* AddRect(engine::GameObject* parent, const std::string& name, glm::vec2 size,
                                   glm::vec2 position = {0.0f, 0.0f});
/// A solid image stretched over the whole parent.
engine::ui::Image* AddFullScreenImage(engine::GameObject* parent, const std::string& name,
                                      const engine::Color& color);
engine::ui::Image* AddImage(engine::GameObject* parent, const std::string& name, const engine::Color& color,
                            glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});
/// A centred label.
engine::ui::Text* AddLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                           int fontSize, const engine::Color& color, glm::vec2 size,
                           glm::vec2 position = {0.0f, 0.0f});
/// A coloured button with a centred caption.
engine::ui::Button* AddButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                              const engine::Color& color, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});
/// A bar: a `back` frame holding a horizontally filled `fill` image inset by `inset` units.
/// Returns the fill image, starting empty.
engine::ui::Image* AddFillBar(engine::GameObject* parent, const std::string& name, const engine::Color& back,
                              const engine::Color& fill, glm::vec2 size, glm::vec2 position, float inset);

} // namespace game
