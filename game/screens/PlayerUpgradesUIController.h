#pragma once
// The home screen's two upgrade buttons: more units and more income, paid in coins or, from
// level 2 on, by a rewarded ad.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/progression/PlayerData.h"
#include "game/screens/UpgradeButtonUIController.h"

namespace game {

/// Start takes the play scene's PlayerData, prices both buttons from the current levels and
/// binds their taps. A tap spends the price through PlayerData and saves the upgrades and the
/// inventory at once; a tap while an upgrade is under way (a rewarded ad still open) is
/// ignored, so one tap buys exactly one level.
class PlayerUpgradesUIController : public engine::Component {
public:
    /// Opened over the home screen when an upgrade's rewarded ad did not complete.
    static constexpr const char* NOTICE_SCENE_NAME = "Notice";
    engine::Ref<UpgradeButtonUIController> _unitUpgradeButton;
    engine::Ref<UpgradeButtonUIController> _incomeUpgradeButton;
    engine::Ref<PlayerData> _playerData; ///< set by the overlay; Start falls back to the session's

    void Start() override;

    void UpgradeUnit();
    void UpgradeIncome();
    /// Prices both buttons again from the player data.
    void SetUpButtons();

    float UnitPrice() const { return _unitUpgradePrice; }
    float IncomePrice() const { return _incomeUpgradePrice; }
    bool IsUpgrading() const { return _isUpgrading; }

private:
    enum class Kind { Unit, Income };
    void Upgrade(Kind kind);
    void CompleteUpgrade(Kind kind);

    int _unitUpgradeLevel = 0;
    int _incomeUpgradeLevel = 0;
    float _unitUpgradePrice = 0.0f;
    float _incomeUpgradePrice = 0.0f;
    bool _isShowingAd = false;
    bool _isUpgrading = false;
};

} // namespace game
