/*
 * Keeps working copies of the coins, upgrade levels and colour index, and passes each change on to
 * SaveManager's live records. SetUp has to come first, since it fills the copies from those
 * records. Only a colour change is committed to the store here; upgrades and coins reach it when
 * their record is next saved.
 */
#include "game/progression/PlayerData.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "game/progression/SaveManager.h"

namespace game {

void PlayerData::SetUp() {
    // A load that finds nothing usable leaves the live record alone, so the copies below then take
    // the values already in memory.
    SaveManager::LoadPlayerUpgrades();
    SaveManager::LoadPlayerInventory();
    _unitUpgradeLevel = SaveManager::PlayerUpgradeData().UnitUpgradeLevel;
    _incomeUpgradeLevel = SaveManager::PlayerUpgradeData().IncomeUpgradeLevel;
    _stickmanColorIndex = SaveManager::PlayerUpgradeData().CurrentColor;
    _coin = SaveManager::PlayerInventoryData().Coin;
}

void PlayerData::UpgradeUnit() {
    ++_unitUpgradeLevel;
    // The record is updated after the listeners are called, so a listener that reads or saves it
    // from here still gets the old level.
    OnUnitUpgradeChanged.Invoke(1);
    SaveManager::PlayerUpgradeData().UnitUpgradeLevel = _unitUpgradeLevel;
}

void PlayerData::UpgradeIncome() {
    ++_incomeUpgradeLevel;
    OnIncomeUpgradeChaned.Invoke(1);
    SaveManager::PlayerUpgradeData().IncomeUpgradeLevel = _incomeUpgradeLevel;
}

void PlayerData::ChangeCoinValue(float value) {
    _coin += value;
    // Listeners get the new total as the argument, while the inventory record still holds the old
    // one until the next line.
    OnCoinChanged.Invoke(_coin);
    SaveManager::PlayerInventoryData().Coin = _coin;
}

void PlayerData::ChangePlayerColor(int colorIndex) {
    _stickmanColorIndex = colorIndex;
    OnStickmanColorChanged.Invoke(GetCurrentColor());
    SaveManager::PlayerUpgradeData().CurrentColor = _stickmanColorIndex;
    SaveManager::SavePlayerUpgrades();
}

std::shared_ptr<engine::Material> PlayerData::GetCurrentColor() {
    if (_stickmanColors.empty()) {
        engine::Log::Error("PlayerData has no crowd colours; using a plain white material");
        _currentStickmanColor = std::make_shared<engine::Material>("StickmanColor");
        return _currentStickmanColor;
    }
    int last = static_cast<int>(_stickmanColors.size()) - 1;
    // With 4 colours, last is 3: index 7 uses colour 3 and index -2 uses colour 0. The stored
    // index itself is not changed.
    int index = std::clamp(_stickmanColorIndex, 0, last);
    if (index != _stickmanColorIndex)
        engine::Log::Error("Crowd colour " + std::to_string(_stickmanColorIndex) + " does not exist; using " +
                           std::to_string(index));
    const auto& source = _stickmanColors[static_cast<size_t>(index)];
    // A null entry in the list gives a plain material, so callers always get a non-null one.
    _currentStickmanColor = source ? std::make_shared<engine::Material>(*source)
                                   : std::make_shared<engine::Material>("StickmanColor");
    return _currentStickmanColor;
}

// Worked out in doubles, which hold every whole price a player can meet exactly: a damaged save's
// upgrade level in the billions must give a huge price, not overflow an int.
float PlayerData::UnitUpgradePrice(int unitLevel) {
    const double level = unitLevel;
    // Level 7 costs 7 x 300 + 300 = 2400 and level 8 costs 8 x 500 + 1500 = 5500.
    const double price = unitLevel <= 7 ? level * 300.0 + 300.0 : level * 500.0 + 1500.0;
    return static_cast<float>(price);
}

float PlayerData::IncomeUpgradePrice(int incomeLevel, int unitLevel) {
    double price = static_cast<double>(incomeLevel) * 500.0 + 500.0;
    // Income level 8 costs 4500 at any unit level; income level 9 with unit level 4 costs 5000 x 5
    // = 25000.
    if (incomeLevel >= 9)
        price *= static_cast<double>(unitLevel) + 1.0;
    return static_cast<float>(price);
}

} // namespace game
