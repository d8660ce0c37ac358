/*
 * Drives the level number and the progress bar during play. EnterState resets the fill, the hidden
 * flag and the level number, and DoActionUpdate then copies the session's travelled share into the
 * fill and shrinks the bar once on a full boss level.
 */
#include "game/screens/GamePlayUIState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/Tweens.h"
#include "game/core/GameConstants.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"

namespace game {

float GamePlayUIState::ProgressFill(float distanceTraveledPercent) {
    // A NaN would pass through clamp unchanged, since its comparisons are all false; infinities
    // also become an empty bar here.
    if (!std::isfinite(distanceTraveledPercent))
        return 0.0f;
    return std::clamp(distanceTraveledPercent, 0.0f, 1.0f);
}

void GamePlayUIState::EnterState() {
    if (engine::GameObject* bar = _progressBar.Get()) {
        bar->GetTransform().SetLocalScale(glm::vec3(0.0f));
        engine::Tweens::DOScale(bar->GetTransform(), 1.0f, _animationTime);
    }
    _currentLevel = SaveManager::PlayerProgressData().UnlockedLevel;
    if (engine::ui::Text* text = _currentLevelText.Get())
        text->SetText(std::to_string(_currentLevel));
    if (engine::ui::Image* fill = _progressBarFill.Get())
        fill->SetFillAmount(0.0f);
    _barHidden = false;
}

void GamePlayUIState::DoActionUpdate() {
    PlaySceneController* session = PlaySceneController::Instance();
    engine::ui::Image* fill = _progressBarFill.Get();
    if (session == nullptr || fill == nullptr)
        return;
    const float amount = ProgressFill(session->GetSessionData().DistanceTraveledPercent);
    fill->SetFillAmount(amount);
    const int perBoss = GameConstants::LEVELS_PER_BOSS();
    // _barHidden lets the shrink start only once per entry, and perBoss > 0 guards the remainder
    // against a zero divisor. With 5 levels per boss, levels 5 and 10 qualify and 7 does not.
    if (amount >= 1.0f && !_barHidden && perBoss > 0 && _currentLevel % perBoss == 0) {
        _barHidden = true;
        if (engine::GameObject* bar = _progressBar.Get()) {
            // The scale-in from EnterState may still be running and would pull against the shrink.
            engine::Tweens::Kill(static_cast<const void*>(&bar->GetTransform()));
            engine::Tweens::DOScale(bar->GetTransform(), 0.0f, 0.2f);
        }
    }
}

} // namespace game
