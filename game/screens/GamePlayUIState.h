#pragma once
// The in-play HUD: the level number and a bar that fills as the crowd runs down the road.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/AbstractPlaySceneUIState.h"

namespace game {

/// Entered at the level's start: the bar scales in over _animationTime and the level text
/// shows the saved level. Every frame the fill follows the session's travelled share of the
/// road; once it is full on a boss level the bar shrinks away (the boss takes the view).
class GamePlayUIState : public AbstractPlaySceneUIState {
public:
    engine::Ref<engine::GameObject> _progressBar;
    engine::Ref<engine::ui::Text> _currentLevelText;
    engine::Ref<engine::ui::Image> _progressBarFill;
    float _animationTime = 0.25f;

    void EnterState() override;
    void ExitState() override {}
    void DoActionUpdate() override;

    /// The bar's fill for a travelled share of the road: the share held to [0, 1] (the crowd
    /// runs on past the measured road into the ending; a stale negative never shows).
    static float ProgressFill(float distanceTraveledPercent);
    bool IsBarHidden() const { return _barHidden; }

private:
    int _currentLevel = 0;
    bool _barHidden = false;
};

} // namespace game
