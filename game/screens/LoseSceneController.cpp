/*
 * Settles the outcome of a lost level on entry, then turns one button press into payment followed
 * by a level load. The entry hook decides the variant first, because the amount, the vibration,
 * the visible titles and the reward text all follow from it. The press handler relies on the
 * amount stored there, and a flag cleared on entry and set by the press lets it run once per
 * entry.
 */
#include "game/screens/LoseSceneController.h"

#include "engine/haptics/HapticPreset.h"
#include "engine/log/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/core/CommonFunctions.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/GameSceneManager.h"
#include "game/screens/ResultCoins.h"
#include "game/services/Ads.h"
#include "game/services/SoundVibration.h"

namespace game {

void LoseSceneController::OnActive(const std::any& data) {
    _sceneEnded = false;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an empty
    // payload, another type and a null RewardData* all end in the error branch.
    if (RewardData* const* reward = std::any_cast<RewardData*>(&data); reward != nullptr && *reward != nullptr)
        _rewardData = **reward;
    else
        engine::Log::Error("LoseScene was opened without the level's reward data; it pays nothing");

    _bossVariant = _rewardData.GameEndLevelType == EndLevelType::boss && _rewardData.ReachedEndLevel;
    if (_bossVariant) {
        _finalReward = _rewardData.GetBossRewardValue(false);
        SoundVibration::Vibrate(engine::HapticPreset::Failure);
    } else {
        _finalReward = 0.0f;
        SoundVibration::Vibrate(engine::HapticPreset::LightImpact);
    }
    if (engine::GameObject* normal = _normalLoseTitle.Get())
        normal->SetActive(!_bossVariant);
    if (engine::GameObject* boss = _bossLoseTitle.Get())
        boss->SetActive(_bossVariant);
    if (engine::GameObject* consolation = _bossLoseReward.Get())
        consolation->SetActive(_bossVariant);

    for (engine::GameObject* part : {_title.Get(), _rewardUI.Get(), _buttonUI.Get()}) {
        if (part == nullptr)
            continue;
        part->GetTransform().SetLocalScale(glm::vec3(0.0f));
        engine::Tweens::DOScale(part->GetTransform(), 1.0f, SCALE_IN_SECONDS).SetEase(engine::Ease::OutBack);
    }
    if (engine::ui::Text* text = _rewardText.Get())
        text->text = CommonFunctions::GetConvertedNumberToString(_finalReward);

    if (engine::ui::Button* button = _tryAgainButton.Get()) {
        // If OnActive runs again on the same controller, a listener left from the earlier run
        // would make one press call the handler twice.
        button->onClick.RemoveAllListeners();
        engine::Ref<LoseSceneController> self(this);
        button->onClick.AddListener([self] {
            if (LoseSceneController* me = self.Get())
                me->TryAgainButtonFunction();
        });
    }
    SoundVibration::PlayLoseSound();
}

void LoseSceneController::TryAgainButtonFunction() {
    if (_sceneEnded)
        return;
    // Set before paying, so a second press during an ad or a pending load neither adds the coins
    // again nor starts another load.
    _sceneEnded = true;
    SoundVibration::PlayButtonUISound();
    if (_finalReward > 0.0f) {
        ResultCoins::Add(_finalReward);
        // Saved now rather than when the next level loads: an interstitial may come first,
        // and a player who leaves during it keeps the coins.
        SaveManager::SavePlayerInventory();
    }
    if (Ads::CanShowInterstial()) {
        engine::Ref<LoseSceneController> self(this);
        Ads::ShowInterstitial(Ads::INTER_DEFAULT, [self] {
            // A screen already gone means another load replaced it; never load twice.
            if (self)
                GameSceneManager::LoadGamePlayScene();
        });
    } else {
        GameSceneManager::LoadGamePlayScene();
    }
}

} // namespace game
