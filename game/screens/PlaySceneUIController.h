#pragma once
// Switches the play scene's overlay between the home screen and the in-play HUD.

#include <any>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/screens/AbstractPlaySceneUIState.h"

namespace game {

/// Start: the home screen is shown and entered, the HUD hidden. On the level's start event the
/// HUD is shown, the home screen exits (its own animation) and the HUD is entered. Update runs
/// the current state's DoActionUpdate.
class PlaySceneUIController : public engine::Component {
public:
    engine::Ref<AbstractPlaySceneUIState> _mainMenuState;
    engine::Ref<AbstractPlaySceneUIState> _gamePlayState;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    AbstractPlaySceneUIState* CurrentState() const { return _currentState.Get(); }

private:
    void OnLevelStarted(const std::any& data);
    void ChangeState(AbstractPlaySceneUIState* next);

    engine::Ref<AbstractPlaySceneUIState> _currentState;
    bool _registered = false;
};

} // namespace game
