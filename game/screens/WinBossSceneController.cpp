/*
 * Drives the boss win screen from its set-up to the payout. OnActive takes the reward, wires the
 * buttons, starts the arrow swing and launches the timed presentation; LateUpdate shows the amount
 * for the arrow's current zone. Claiming and declining both set _rewardClaimed, which ends the
 * choice and freezes the shown amount, and both lead to BossPayout. The stored angle _arrowAngle,
 * not the arrow's transform, is what the multiplier is computed from.
 */
#include "game/screens/WinBossSceneController.h"

#include "engine/core/GameObject.h"
#include "engine/haptics/HapticPreset.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/core/CommonFunctions.h"
#include "game/services/Ads.h"
#include "game/services/SoundVibration.h"

namespace game {

// Upper limits belong to the lower zone: exactly 93 gives 5 and exactly 60 gives 3. Angles above
// 175 also fall through to 3, so the swing's start at 175 is the last one that gives 2.
int WinBossSceneController::GetMultiplier(float angle) {
    if (angle > 93.0f && angle <= 175.0f)
        return 2;
    if (angle > 60.0f && angle <= 93.0f)
        return 5;
    return 3;
}

void WinBossSceneController::SetArrowAngle(float angle) {
    _arrowAngle = angle;
    if (engine::ui::RectTransform* arrow = _arrow.Get())
        arrow->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
}

void WinBossSceneController::OnActive(const std::any& data) {
    if (_isSceneSetUped)
        return;
    _isSceneSetUped = true;
    TakeRewardData(data);
    HideParts();
    // The callbacks below hold this reference and test it on each call, because a click, a tween
    // or an ad may report after the controller is gone.
    engine::Ref<WinBossSceneController> self(this);
    if (engine::ui::Button* claim = _claimRewardButton.Get()) {
        claim->onClick.RemoveAllListeners();
        claim->onClick.AddListener([self] {
            if (WinBossSceneController* me = self.Get())
                me->ClaimXReward();
        });
    }
    if (engine::ui::Button* decline = _loseRewardButton.Get()) {
        decline->onClick.RemoveAllListeners();
        decline->onClick.AddListener([self] {
            if (WinBossSceneController* me = self.Get())
                me->LoseRewardAndGoToNextScene();
        });
    }
    _finalReward = _rewardData.GetBossRewardValue(true);
    StartRewardCounter();

    // Sets the starting angle that the tween's getter reads. The swing then covers the 165 degrees
    // down to ARROW_TO in 0.8 s and runs back the same way, without end.
    SetArrowAngle(ARROW_FROM);
    _arrowSwing = engine::Tweens::To([self] { return self ? self->_arrowAngle : ARROW_TO; },
                                     [self](const float& angle) {
                                         if (WinBossSceneController* me = self.Get())
                                             me->SetArrowAngle(angle);
                                     },
                                     ARROW_TO, ARROW_SWING_SECONDS)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetTarget(this);
    if (engine::ui::Button* decline = _loseRewardButton.Get())
        decline->Owner().SetActive(false);
    _presentation = StartCoroutine(PresentationSequence());
}

engine::Coroutine WinBossSceneController::PresentationSequence() {
    co_await engine::WaitForSeconds(0.1);
    SoundVibration::Vibrate(engine::HapticPreset::Selection);
    SoundVibration::PlayWinSound();
    ScaleIn(_title.Get());
    co_await engine::WaitForSeconds(0.2);
    ScaleIn(_rewardUI.Get());
    SoundVibration::PlayPrizeOpenPanelSound();
    co_await engine::WaitForSeconds(0.2);
    engine::Ref<engine::ui::Button> claim = _claimRewardButton;
    ScaleIn(_buttonsUI.Get()).OnComplete([claim] { Pulse(claim.Get()); });
    co_await engine::WaitForSeconds(1.3);
    engine::ui::Button* decline = _loseRewardButton.Get();
    // A claim made during the wait ends the sequence here, so the decline button does not turn up
    // after the choice.
    if (decline == nullptr || _rewardClaimed)
        co_return;
    decline->Owner().SetActive(true);
    if (engine::ui::Text* caption = _loseItText.Get()) {
        caption->SetAlpha(0.0f);
        engine::Ref<engine::ui::Text> text(caption);
        engine::Tweens::DOFade(
            caption, [text] { return text ? text->GetColor() : engine::Color::Clear(); },
            [text](const engine::Color& c) {
                if (engine::ui::Text* t = text.Get())
                    t->SetColor(c);
            },
            LOSE_IT_ALPHA, 0.7f);
    }
}

void WinBossSceneController::LateUpdate() {
    engine::ui::RectTransform* arrow = _arrow.Get();
    if (_rewardClaimed || arrow == nullptr || !arrow->Owner().ActiveInHierarchy())
        return;
    if (engine::ui::Text* amount = _bossClaimRewardText.Get())
        amount->text = CommonFunctions::GetConvertedNumberToString(_finalReward *
                                                                   static_cast<float>(GetMultiplier(_arrowAngle)));
}

void WinBossSceneController::StopArrow() {
    _arrowSwing.Kill(false);
}

void WinBossSceneController::ClaimXReward() {
    if (_rewardClaimed)
        return;
    _rewardClaimed = true;
    SoundVibration::PlayButtonUISound();
    // The swing ends before the ad is requested, so the angle read when the ad reports back is the
    // one chosen at the click.
    StopArrow();
    engine::Ref<WinBossSceneController> self(this);
    Ads::ShowRewarded(Ads::REWARDED_DEFAULT, [self](bool watched) {
        WinBossSceneController* me = self.Get();
        if (me == nullptr)
            return;
        if (watched) {
            Ads::TrackNumberOfRewardShownAndLogToFirebase();
            // The reward is multiplied in place: 100 at 76 degrees becomes 500. LateUpdate would
            // multiply it a second time if _rewardClaimed were not already set.
            me->_finalReward *= static_cast<float>(GetMultiplier(me->_arrowAngle));
            me->ShowReward(me->_finalReward);
        }
        // Runs whether or not the ad was watched; without it the reward keeps its base value.
        me->BossPayout();
    });
}

void WinBossSceneController::LoseRewardAndGoToNextScene() {
    if (_rewardClaimed)
        return;
    _rewardClaimed = true;
    SoundVibration::PlayButtonUISound();
    BossPayout();
}

void WinBossSceneController::BossPayout() {
    // A second guard, apart from _rewardClaimed, that lets the payout sequence start only once.
    if (_isCoinCollected)
        return;
    _isCoinCollected = true;
    StartCoroutine(BossPayoutSequence());
}

engine::Coroutine WinBossSceneController::BossPayoutSequence() {
    co_await engine::WaitForSeconds(0.3);
    StartCoinPayout();
}

} // namespace game
