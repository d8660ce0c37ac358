#pragma once
// The home screen's coin counter: the coins held, following every change with a small punch.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/progression/PlayerData.h"

namespace game {

/// Start shows the coins of the play scene's PlayerData and listens to its coin changes until
/// destroyed.
class CoinUIController : public engine::Component {
public:
    engine::Ref<engine::ui::Text> _coinText;
    engine::Ref<engine::GameObject> _coinParent;
    engine::Ref<PlayerData> _playerData; ///< set by the overlay; Start falls back to the session's

    void Start() override;
    void OnDestroy() override;
    void CoinChangeValue(float value);

private:
    bool _listening = false;
};

} // namespace game
