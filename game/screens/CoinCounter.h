#pragma once
// The coin counter at the top of the win screens: the coins held, and the spot where the
// reward's coins fly in.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

/// Shows the coins held every frame in the short number format, so each arriving coin shows
/// at once; Bump gives the icon a short punch.
class CoinCounter : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    /// The coin icon: what the flying coins aim at and what Bump punches.
    engine::Ref<engine::ui::RectTransform> icon;

    void Bump();
    void Update() override;
};

} // namespace game
