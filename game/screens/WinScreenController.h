#pragma once
// What both win screens share: the reward data they were opened with, the reward's count-up,
// the parts that scale in, and the coin payout that ends in the next level.

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Coroutine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/RewardData.h"
#include "game/scenes/Controller.h"
#include "game/screens/CoinCounter.h"
#include "game/screens/UiParticleEffect.h"

namespace game {

/// Base of WinClassicSceneController and WinBossSceneController, opened by the gameplay scene
/// with the address of its RewardData (a copy is taken at set-up, so the screen never reads a
/// gameplay scene that is going away).
///
/// The payout: `_coinCollectedEffect` bursts COIN_PARTICLES coins from the reward text into
/// the coin counter and every arrival adds `_finalReward` / COIN_PARTICLES coins. After
/// PAYOUT_SECONDS whatever has not arrived is paid at once, the inventory is saved and the
/// next level loads. The reward is settled the same way, and saved, when the app goes to the
/// background or loses focus mid-payout, so leaving the game then loses no coins. A payout
/// runs at most once per screen.
class WinScreenController : public Controller {
public:
    static constexpr int COIN_PARTICLES = 20;
    static constexpr double PAYOUT_SECONDS = 2.3;
    static constexpr float SCALE_IN_SECONDS = 0.4f;
    static constexpr float PULSE_SCALE = 1.2f;
    static constexpr float PULSE_SECONDS = 0.2f;

    // Parts of the scene, set by its builder.
    engine::Ref<engine::GameObject> _title;
    engine::Ref<engine::GameObject> _rewardUI;
    engine::Ref<engine::GameObject> _buttonsUI;
    engine::Ref<engine::ui::Text> _rewardText;
    engine::Ref<UiParticleEffect> _coinCollectedEffect;
    engine::Ref<CoinCounter> _coinCounter;

    float FinalReward() const { return _finalReward; }
    bool IsSceneSetUp() const { return _isSceneSetUped; }
    bool IsRewardClaimed() const { return _rewardClaimed; }
    const RewardData& GetRewardData() const { return _rewardData; }
    bool IsPayoutStarted() const { return _payoutStarted; }
    /// Coins this screen has paid so far.
    float PaidCoins() const { return _paid; }

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

protected:
    /// Copies the reward data out of `data` (a RewardData*); anything else logs an error and
    /// leaves the defaults, so the screen still works and pays what they give.
    void TakeRewardData(const std::any& data);
    /// Scales the title, the reward panel and the buttons to nothing.
    void HideParts();
    /// Counts `_finalReward` up on the reward text (replacing a running count).
    void StartRewardCounter();
    /// Stops the count and shows `value` on the reward text.
    void ShowReward(float value);
    /// Scales `part` from 0 to 1 with an out-back ease.
    engine::TweenHandle ScaleIn(engine::GameObject* part);
    /// Scales `button` between 1 and PULSE_SCALE every PULSE_SECONDS, back and forth, for good.
    static void Pulse(engine::ui::Button* button);
    /// Starts the payout (once; later calls do nothing).
    void StartCoinPayout();

    float _finalReward = 0.0f;
    bool _isSceneSetUped = false;
    bool _rewardClaimed = false;
    RewardData _rewardData;
    /// The presentation sequence, stopped when the payout ends.
    engine::CoroutineHandle _presentation;

private:
    engine::Coroutine RewardCounterSequence(float reward);
    engine::Coroutine CoinPayoutSequence();
    void PayArrivedCoin();
    /// Pays what has not arrived and saves the inventory; once.
    void SettlePayout();

    engine::CoroutineHandle _counter;
    bool _payoutStarted = false;
    bool _payoutSettled = false;
    float _paid = 0.0f;
};

} // namespace game
