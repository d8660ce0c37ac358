/*
 * Carries the reward part of a win screen, from copying the reward data through the animated count
 * to the coin payout that loads the gameplay scene. The payout coroutine points a particle effect
 * at the coin counter and lets each landing coin pay a share, then settles whatever is left. Coin
 * arrivals, the timer, a pause and a focus loss all work on `_paid` and `_payoutSettled`, so
 * whichever settles first closes the payout for the others. `_finalReward` is only read here, so
 * it must be set before the counter or the payout starts.
 */
#include "game/screens/WinScreenController.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CommonFunctions.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/GameSceneManager.h"
#include "game/screens/ResultCoins.h"
#include "game/screens/RewardCountUp.h"
#include "game/services/SoundVibration.h"

namespace game {

void WinScreenController::TakeRewardData(const std::any& data) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and the held
    // type must be exactly RewardData*, so a `const RewardData*` also ends in the error below.
    if (RewardData* const* reward = std::any_cast<RewardData*>(&data); reward != nullptr && *reward != nullptr) {
        _rewardData = **reward;
        return;
    }
    engine::Log::Error(SceneName() + " was opened without the level's reward data; paying the defaults");
}

void WinScreenController::HideParts() {
    for (engine::GameObject* part : {_title.Get(), _rewardUI.Get(), _buttonsUI.Get()})
        if (part != nullptr)
            part->GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void WinScreenController::StartRewardCounter() {
    // Two running counts would write to the same text in turn.
    StopCoroutine(_counter);
    _counter = StartCoroutine(RewardCounterSequence(_finalReward));
}

void WinScreenController::ShowReward(float value) {
    // Stopped first, or a count still running would overwrite `value` on a later frame.
    StopCoroutine(_counter);
    if (engine::ui::Text* text = _rewardText.Get())
        text->text = CommonFunctions::GetConvertedNumberToString(value);
}

engine::Coroutine WinScreenController::RewardCounterSequence(float reward) {
    RewardCountUp counter(reward);
    std::string shown;
    bool counting = counter.Step(shown);
    double due = 0.0;
    while (counting) {
        if (engine::ui::Text* text = _rewardText.Get())
            text->text = shown;
        co_await engine::NextFrame();
        // A step every STEP_SECONDS of game time, several in one frame when frames are longer,
        // so the count takes its second at any frame rate.
        due += GetRuntime().GetTime().DeltaTime();
        while (counting && due >= RewardCountUp::STEP_SECONDS) {
            // Subtracting keeps the leftover time: a frame as long as 2.5 steps runs two and
            // carries half a step into the next.
            due -= RewardCountUp::STEP_SECONDS;
            counting = counter.Step(shown);
        }
    }
    // The Step that ends the loop leaves its text in `shown` without displaying it, so it is
    // written here.
    if (engine::ui::Text* text = _rewardText.Get())
        text->text = shown;
}

engine::TweenHandle WinScreenController::ScaleIn(engine::GameObject* part) {
    if (part == nullptr)
        return {};
    engine::Transform& t = part->GetTransform();
    t.SetLocalScale(glm::vec3(0.0f));
    return engine::Tweens::DOScale(t, 1.0f, SCALE_IN_SECONDS).SetEase(engine::Ease::OutBack);
}

void WinScreenController::Pulse(engine::ui::Button* button) {
    if (button == nullptr)
        return;
    engine::Transform& t = button->GetTransform();
    // The yoyo swings between the starting scale and PULSE_SCALE, so the start has to be exactly
    // 1.
    t.SetLocalScale(glm::vec3(1.0f));
    engine::Tweens::DOScale(t, PULSE_SCALE, PULSE_SECONDS).SetLoops(-1, engine::LoopType::Yoyo);
}

void WinScreenController::StartCoinPayout() {
    if (_payoutStarted)
        return;
    _payoutStarted = true;
    StartCoroutine(CoinPayoutSequence());
}

engine::Coroutine WinScreenController::CoinPayoutSequence() {
    SoundVibration::PlayCoinrewardSound();
    if (UiParticleEffect* effect = _coinCollectedEffect.Get()) {
        // The coins leave from the reward text: the effect moves there in its parent's space.
        auto* effectRect = effect->GetRectTransform();
        // An anchored position is relative to the parent, so an effect without a parent rect stays
        // where it is.
        auto* parentRect = effect->GetTransform().Parent() != nullptr
                               ? effect->GetTransform().Parent()->Owner().GetComponent<engine::ui::RectTransform>()
                               : nullptr;
        engine::ui::Text* text = _rewardText.Get();
        glm::vec2 local;
        if (effectRect != nullptr && parentRect != nullptr && text != nullptr &&
            parentRect->ScreenToLocal(text->GetRectTransform()->ScreenCenter(), local))
            effectRect->SetAnchoredPosition(local);
        if (CoinCounter* counter = _coinCounter.Get())
            effect->target = counter->icon;
        effect->burstCount = COIN_PARTICLES;
        // The callback checks a Ref on arrival instead of using a bare `this`, as coins can land
        // later than this call.
        engine::Ref<WinScreenController> self(this);
        effect->onParticleArrived = [self] {
            if (WinScreenController* me = self.Get())
                me->PayArrivedCoin();
        };
        effect->Play();
    }
    co_await engine::WaitForSeconds(PAYOUT_SECONDS);
    if (UiParticleEffect* effect = _coinCollectedEffect.Get())
        effect->Stop();
    // Settled before the load, so the remainder is added and saved first; with no effect set, this
    // pays the whole reward.
    SettlePayout();
    StopCoroutine(_counter);
    StopCoroutine(_presentation);
    GameSceneManager::LoadGamePlayScene();
}

void WinScreenController::PayArrivedCoin() {
    if (_payoutSettled)
        return;
    // Never more than the reward, whatever the effect's particle count.
    const float share = std::min(_finalReward / static_cast<float>(COIN_PARTICLES), _finalReward - _paid);
    // With a reward of 50 each coin brings 2.5, so a 21st arrival has a share of 0 and stops here.
    if (share <= 0.0f)
        return;
    _paid += share;
    ResultCoins::Add(share);
    SoundVibration::PlayCoinFlySound();
    if (CoinCounter* counter = _coinCounter.Get())
        counter->Bump();
}

// If 8 of 20 coins of a 50 reward have landed, 20 is paid and the remaining 30 is added here;
// coins landing afterwards are ignored.
void WinScreenController::SettlePayout() {
    if (!_payoutStarted || _payoutSettled)
        return;
    _payoutSettled = true;
    const float rest = _finalReward - _paid;
    if (rest > 0.0f) {
        _paid = _finalReward;
        ResultCoins::Add(rest);
    }
    SaveManager::SavePlayerInventory();
}

void WinScreenController::OnApplicationPause(bool paused) {
    if (paused)
        SettlePayout();
}

void WinScreenController::OnApplicationFocus(bool focused) {
    if (!focused)
        SettlePayout();
}

} // namespace game
