/*
 * Refreshes a time readout in an endless coroutine and routes three buttons to their actions. The
 * session reference found at start is shared by the readout and the level jump. The two actions
 * that leave the scene share one flag, so whichever is pressed first blocks both.
 */
#include "game/screens/PlaySceneDebugController.h"

#include <cstdio>

#include "game/level/PlaySceneController.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/Manager.h"
#include "game/screens/LevelEditorController.h"
#include "game/services/Ads.h"

namespace game {

void PlaySceneDebugController::Start() {
    _session = PlaySceneController::Instance();
    StartCoroutine(ShowTimePlayed());
    engine::Ref<PlaySceneDebugController> self(this);
    auto bind = [&self](engine::Ref<engine::ui::Button>& button, void (PlaySceneDebugController::*action)()) {
        // A button missing from the scene is skipped. The listener copies the reference and the
        // member pointer, since the locals of Start are gone by the time of a click.
        if (engine::ui::Button* b = button.Get())
            b->onClick.AddListener([self, action] {
                if (PlaySceneDebugController* me = self.Get())
                    (me->*action)();
            });
    };
    bind(_levelEditorButton, &PlaySceneDebugController::OnLevelEditorButtonClick);
    bind(_reloadButton, &PlaySceneDebugController::OnReloadButtonClick);
    bind(_mediationDebuggerButton, &PlaySceneDebugController::OnMediationDebuggerButtonClick);
}

engine::Coroutine PlaySceneDebugController::ShowTimePlayed() {
    for (;;) {
        // Looks again on each pass while there is no session, so the readout starts working once
        // one exists.
        if (!_session)
            _session = PlaySceneController::Instance();
        if (PlaySceneController* session = _session.Get())
            if (engine::ui::Text* text = _timePlayedText.Get()) {
                char line[48];
                std::snprintf(line, sizeof line, "Time: %.1f", session->GetSessionData().TimePlayedInSec);
                text->SetText(line);
            }
        co_await engine::WaitForSeconds(REFRESH_SECONDS);
    }
}

void PlaySceneDebugController::OnLevelEditorButtonClick() {
    PlaySceneController* session = _session.Get();
    // Without a session the flag stays clear, so the reload button still works.
    if (session == nullptr || _leaving)
        return;
    _leaving = true;
    Manager::Load(LevelEditorController::LEVELEDITOR_SCENE_NAME, session->GetSessionData().StageID);
}

void PlaySceneDebugController::OnReloadButtonClick() {
    if (_leaving)
        return;
    _leaving = true;
    GameSceneManager::LoadGamePlayScene();
}

void PlaySceneDebugController::OnMediationDebuggerButtonClick() { Ads::ShowMediationDebugger(); }

} // namespace game
