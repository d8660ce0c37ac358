/*
 * Sells unit and income upgrades from two buttons, for coins or for a watched rewarded ad. Both
 * taps run through Upgrade, which takes the payment, and then CompleteUpgrade, which raises the
 * level, saves, reprices the buttons and logs the event. The _isUpgrading flag spans that whole
 * path, including the time an ad is open, so each way out of it has to clear the flag.
 */
#include "game/screens/PlayerUpgradesUIController.h"

#include "engine/log/Log.h"
#include "engine/settings/ISettingsStore.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/services/Ads.h"
#include "game/services/Analytics.h"
#include "game/services/SoundVibration.h"

namespace game {

void PlayerUpgradesUIController::Start() {
    if (!_playerData)
        if (PlaySceneController* session = PlaySceneController::Instance())
            _playerData = session->GetPlayerData();
    // Read once here: with UnlockedLevel at 1 the ad offer stays off for this component's
    // lifetime, even if the level rises meanwhile.
    _isShowingAd = SaveManager::PlayerProgressData().UnlockedLevel > 1;
    SetUpButtons();
    // The listeners hold a Ref and test it instead of capturing `this`, so a tap that arrives
    // after the component is gone does nothing.
    engine::Ref<PlayerUpgradesUIController> self(this);
    if (UpgradeButtonUIController* unit = _unitUpgradeButton.Get())
        if (engine::ui::Button* button = unit->_button.Get())
            button->onClick.AddListener([self] {
                if (auto* me = self.Get())
                    me->UpgradeUnit();
            });
    if (UpgradeButtonUIController* income = _incomeUpgradeButton.Get())
        if (engine::ui::Button* button = income->_button.Get())
            button->onClick.AddListener([self] {
                if (auto* me = self.Get())
                    me->UpgradeIncome();
            });
}

void PlayerUpgradesUIController::SetUpButtons() {
    PlayerData* data = _playerData.Get();
    if (data == nullptr)
        return;
    _unitUpgradeLevel = data->GetUnitUpgradeLevel();
    _incomeUpgradeLevel = data->GetIncomeUpgradeLevel();
    _unitUpgradePrice = PlayerData::UnitUpgradePrice(_unitUpgradeLevel);
    // The income price depends on both levels, so buying a unit upgrade can move it too; that is
    // why both buttons are always set up together.
    _incomeUpgradePrice = PlayerData::IncomeUpgradePrice(_incomeUpgradeLevel, _unitUpgradeLevel);
    if (UpgradeButtonUIController* unit = _unitUpgradeButton.Get())
        unit->SetUpButton(_unitUpgradeLevel, _unitUpgradePrice, data->CheckIfEnoughCoin(_unitUpgradePrice),
                          _isShowingAd);
    if (UpgradeButtonUIController* income = _incomeUpgradeButton.Get())
        income->SetUpButton(_incomeUpgradeLevel, _incomeUpgradePrice,
                            data->CheckIfEnoughCoin(_incomeUpgradePrice), _isShowingAd);
}

void PlayerUpgradesUIController::UpgradeUnit() { Upgrade(Kind::Unit); }
void PlayerUpgradesUIController::UpgradeIncome() { Upgrade(Kind::Income); }

void PlayerUpgradesUIController::Upgrade(Kind kind) {
    PlayerData* data = _playerData.Get();
    if (_isUpgrading || data == nullptr)
        return;
    _isUpgrading = true;
    // Priced afresh: the coins may have changed since the buttons were set up.
    const float price = kind == Kind::Unit
                            ? PlayerData::UnitUpgradePrice(data->GetUnitUpgradeLevel())
                            : PlayerData::IncomeUpgradePrice(data->GetIncomeUpgradeLevel(), data->GetUnitUpgradeLevel());
    if (data->CheckIfEnoughCoin(price)) {
        // Coins go before the upgrade is completed, so the inventory save and the affordability
        // checks in CompleteUpgrade already see the reduced balance.
        data->ChangeCoinValue(-price);
        CompleteUpgrade(kind);
    } else if (_isShowingAd) {
        engine::Ref<PlayerUpgradesUIController> self(this);
        // No coins are taken on this path. The flag stays set after this call returns until the
        // callback runs, and the callback may find the component destroyed.
        Ads::ShowRewarded(Ads::REWARDED_DEFAULT, [self, kind](bool watched) {
            PlayerUpgradesUIController* me = self.Get();
            if (me == nullptr)
                return;
            if (watched) {
                me->CompleteUpgrade(kind);
                return;
            }
            engine::Log::Info("Upgrade: the rewarded ad was not watched; nothing upgraded");
            Manager::Add(NOTICE_SCENE_NAME);
            // CompleteUpgrade clears the flag itself; an unwatched ad has to do it here, or both
            // buttons would stay dead.
            me->_isUpgrading = false;
        });
    } else {
        // Too few coins and no ad offer: nothing is bought, and the tap only plays the sound
        // below.
        _isUpgrading = false;
    }
    SoundVibration::PlayButtonUISound();
}

void PlayerUpgradesUIController::CompleteUpgrade(Kind kind) {
    PlayerData* data = _playerData.Get();
    if (data == nullptr) {
        _isUpgrading = false;
        return;
    }
    if (kind == Kind::Unit)
        data->UpgradeUnit();
    else
        data->UpgradeIncome();
    // Levels and coins are saved as a pair, so a restart does not bring back the spent coins
    // beside the new level or lose the level paid for.
    SaveManager::SavePlayerUpgrades();
    SaveManager::SavePlayerInventory();
    UpgradeButtonUIController* button = (kind == Kind::Unit ? _unitUpgradeButton : _incomeUpgradeButton).Get();
    if (button != nullptr)
        button->PlayUpgradeEffect();
    // Runs after the level has changed, so the buttons show the next level's price.
    SetUpButtons();
    _isUpgrading = false;
    engine::ISettingsStore* store = SaveManager::Store();
    const int session = store != nullptr ? store->GetInt("SESSION_COUNT", 0) : 0;
    // Read after the upgrade, so the event carries the level just reached; without a settings
    // store the session is logged as 0.
    const int newLevel = kind == Kind::Unit ? data->GetUnitUpgradeLevel() : data->GetIncomeUpgradeLevel();
    Analytics::LogEvent(kind == Kind::Unit ? "Home_MoreUnit_Upgrade" : "Home_MoreIncome_Upgrade",
                        {AnalyticsParameter::Int("stage_id", SaveManager::PlayerProgressData().UnlockedLevel),
                         AnalyticsParameter::Int("level_upgrade", newLevel),
                         AnalyticsParameter::Int("session_id", session)});
}

} // namespace game
