#pragma once
// The gameplay scene's live economy: coins, the two upgrade levels and the crowd's colour,
// mirrored into the saved records and announced to listeners on every change.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "game/core/CallbackList.h"

namespace game {

class PlayerData : public engine::Component {
public:
    /// The crowd colours the player can get (the colour wheel offers them); set by the scene
    /// before the component is created.
    std::vector<std::shared_ptr<engine::Material>> _stickmanColors;

    CallbackList<float> OnCoinChanged;                                      ///< the new coin total
    CallbackList<int> OnUnitUpgradeChanged;                                 ///< 1 after each unit upgrade
    CallbackList<int> OnIncomeUpgradeChaned;                                ///< 1 after each income upgrade
    CallbackList<std::shared_ptr<engine::Material>> OnStickmanColorChanged; ///< the new colour

    /// Loads the upgrades and the inventory and copies their values.
    void Awake() override { SetUp(); }
    void SetUp();

    void UpgradeUnit();
    void UpgradeIncome();
    /// Adds `value` (negative to spend) to the coins.
    void ChangeCoinValue(float value);
    /// Switches the crowd colour and saves the upgrades record at once.
    void ChangePlayerColor(int colorIndex);
    /// A fresh copy of the current colour's material (every call makes a new one). An index
    /// outside the list (an older save, a shorter list) uses the nearest colour and logs once.
    std::shared_ptr<engine::Material> GetCurrentColor();

    int GetUnitUpgradeLevel() const { return _unitUpgradeLevel; }
    int GetIncomeUpgradeLevel() const { return _incomeUpgradeLevel; }
    float GetCoin() const { return _coin; }
    int GetCurrentColorIndex() const { return _stickmanColorIndex; }
    bool CheckIfEnoughCoin(float price) const { return price <= _coin; }

    /// Price of the next unit upgrade at unit level L: L x 300 + 300 up to level 7, then
    /// L x 500 + 1500.
    static float UnitUpgradePrice(int unitLevel);
    /// Price of the next income upgrade at income level I: I x 500 + 500 up to level 8, then
    /// that times (unit level + 1).
    static float IncomeUpgradePrice(int incomeLevel, int unitLevel);

private:
    int _unitUpgradeLevel = 0;
    int _incomeUpgradeLevel = 0;
    int _stickmanColorIndex = 0;
    float _coin = 0.0f;
    std::shared_ptr<engine::Material> _currentStickmanColor;
};

} // namespace game
