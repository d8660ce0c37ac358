#include "game/progression/PlayerData.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "game/progression/SaveManager.h"

namespace game {

void PlayerData::SetUp() {
    SaveManager::LoadPlayerUpgrades();
    SaveManager::LoadPlayerInventory();
    _unitUpgradeLevel = SaveManager::PlayerUpgradeData().UnitUpgradeLevel;
    _incomeUpgradeLevel = SaveManager::PlayerUpgradeData().IncomeUpgradeLevel;
    _stickmanColorIndex = SaveManager::PlayerUpgradeData().CurrentColor;
    _coin = SaveManager::PlayerInventoryData().Coin;
}

void PlayerData::UpgradeUnit() {
    ++_unitUpgradeLevel;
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
    int index = std::clamp(_stickmanColorIndex, 0, last);
    if (index != _stickmanColorIndex)
        engine::Log::Error("Crowd colour " + std::to_string(_stickmanColorIndex) + " does not exist; using " +
                           std::to_string(index));
    const auto& source = _stickmanColors[static_cast<size_t>(index)];
    _currentStickmanColor = source ? std::make_shared<engine::Material>(*source)
                                   : std::make_shared<engine::Material>("StickmanColor");
    return _currentStickmanColor;
}

float PlayerData::UnitUpgradePrice(int unitLevel) {
    int price = unitLevel <= 7 ? unitLevel * 300 + 300 : unitLevel * 500 + 1500;
    return static_cast<float>(price);
}

float PlayerData::IncomeUpgradePrice(int incomeLevel, int unitLevel) {
    int price = incomeLevel * 500 + 500;
    if (incomeLevel >= 9)
        price *= unitLevel + 1;
    return static_cast<float>(price);
}

} // namespace game
