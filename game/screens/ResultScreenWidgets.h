#pragma once
// The pieces the three result screens are built from: the coin counter, the ribbon title, the
// reward panel and the two particle effects.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/screens/CoinCounter.h"
#include "game/screens/UiParticleEffect.h"

namespace game {

/// A dark pill with a coin icon and the coins held, `position` from the parent's centre.
CoinCounter* AddCoinCounter(engine::GameObject* parent, glm::vec2 position);
/// Darkens what the screen covers a little more than the stack's shield does, so the texts
/// stand out from the level behind.
void AddBackdrop(engine::GameObject* canvas);
/// A coloured ribbon with a large caption (none for an empty one); returns the ribbon's object
/// (what scales in).
engine::GameObject* AddRibbonTitle(engine::GameObject* parent, const std::string& name, const std::string& caption,
                                   const engine::Color& ribbon, glm::vec2 position);
/// A caption with its drop shadow on a ribbon, as one object to show or hide.
engine::GameObject* AddRibbonCaption(engine::GameObject* ribbon, const std::string& name, const std::string& caption);
/// A panel with a coin icon and the reward's number; returns the panel's object and sets
/// `text` to the number's label.
engine::GameObject* AddRewardPanel(engine::GameObject* parent, glm::vec2 position, glm::vec2 size,
                                   engine::ui::Text*& text);
/// The coin-flight effect, drawn over everything added before it.
UiParticleEffect* AddCoinFlightEffect(engine::GameObject* parent);
/// Confetti thrown up from `position` that falls back over the screen.
UiParticleEffect* AddConfetti(engine::GameObject* parent, glm::vec2 position);

} // namespace game
