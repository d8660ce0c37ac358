#pragma once
// The testers' panel over the gameplay scene: the time played, a jump to the level viewer on
// the level being played, a reload, and the ad mediation's debugger.

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class PlaySceneController;

/// Sits on a development-only object (DebugObject). When first active it takes the session
/// from PlaySceneController::Instance() and every 0.2 s of game time writes "Time: " and the
/// session's TimePlayedInSec with one decimal.
class PlaySceneDebugController : public engine::Component {
public:
    static constexpr double REFRESH_SECONDS = 0.2;

    engine::Ref<engine::ui::Text> _timePlayedText;
    engine::Ref<engine::ui::Button> _levelEditorButton;
    engine::Ref<engine::ui::Button> _reloadButton;
    engine::Ref<engine::ui::Button> _mediationDebuggerButton;

    void Start() override;
    /// Opens "LevelEditor" on the level being played.
    void OnLevelEditorButtonClick();
    /// Loads the gameplay scene again through the loading screen.
    void OnReloadButtonClick();
    void OnMediationDebuggerButtonClick();

private:
    engine::Coroutine ShowTimePlayed();
    engine::Ref<PlaySceneController> _session;
    bool _leaving = false;
};

} // namespace game
