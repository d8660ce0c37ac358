#pragma once
// Controller of the boss win screen "WinBossScene": counts the boss reward up and offers to
// multiply it by watching a rewarded ad, the multiplier picked by a swinging arrow.

#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Coroutine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/WinScreenController.h"

namespace game {

/// Hooks: OnActive (the first call only) sets the screen up and starts the arrow swinging
/// between ARROW_FROM and ARROW_TO degrees; LateUpdate (after the tweens moved the arrow) keeps the claim button's amount in step
/// with the arrow until something is claimed. ClaimXReward asks for a rewarded ad and pays the
/// reward times the arrow's multiplier when it was watched, the base reward when it was not;
/// LoseRewardAndGoToNextScene (the decline button, shown after a moment) pays the base
/// reward. Either pays once. The back key declines, as the decline button does: closing the
/// screen would strand the player on a finished level with the reward unpaid.
class WinBossSceneController : public WinScreenController {
public:
    static constexpr const char* WINBOSSSCENE_SCENE_NAME = "WinBossScene";
    static constexpr float ARROW_FROM = 175.0f;
    static constexpr float ARROW_TO = 10.0f;
    static constexpr float ARROW_SWING_SECONDS = 0.8f;
    /// The decline caption's final alpha.
    static constexpr float LOSE_IT_ALPHA = 0.5f;

    /// The multiplied amount on the claim button.
    engine::Ref<engine::ui::Text> _bossClaimRewardText;
    /// Turned about the view axis by the arrow's angle.
    engine::Ref<engine::ui::RectTransform> _arrow;
    engine::Ref<engine::ui::Button> _claimRewardButton;
    engine::Ref<engine::ui::Button> _loseRewardButton;
    engine::Ref<engine::ui::Text> _loseItText;

    std::string SceneName() const override { return WINBOSSSCENE_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override { LoseRewardAndGoToNextScene(); }
    void LateUpdate() override;

    void ClaimXReward();
    void LoseRewardAndGoToNextScene();

    /// The multiplier of an arrow at `angle` degrees about the view axis: 2 above 93 up to
    /// 175, 5 above 60 up to 93, 3 otherwise.
    static int GetMultiplier(float angle);
    float ArrowAngle() const { return _arrowAngle; }
    /// Puts the arrow at `angle` (the swing carries on from there unless it was stopped).
    void SetArrowAngle(float angle);
    bool IsCoinCollected() const { return _isCoinCollected; }

private:
    engine::Coroutine PresentationSequence();
    engine::Coroutine BossPayoutSequence();
    void BossPayout();
    void StopArrow();

    bool _isCoinCollected = false;
    float _arrowAngle = ARROW_FROM;
    engine::TweenHandle _arrowSwing;
};

} // namespace game
