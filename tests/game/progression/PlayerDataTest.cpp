/*
 * Checks the player's purse, upgrades and colour as PlayerData serves them, then the upgrade
 * prices and the character roster. The fixture hands SaveManager an in-memory store, and a test
 * seeds that store before Make() builds the component, because creation picks up the saved values.
 * Later changes are followed to the listeners, the live records and the stored text. The price and
 * roster tests need no fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/content/CrowdColors.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerDataAsset.h"
#include "game/progression/SaveManager.h"

using game::PlayerData;
using game::SaveManager;

namespace {

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveManager::SetStore(&store);
    }
    // Awake is held back while the component is added and given its colour materials, so the
    // materials are already in place when awakening resumes.
    PlayerData* Make() {
        auto& w = rt.GetWorld();
        w.SuspendAwake();
        auto* pd = w.CreateGameObject("PlayerData")->AddComponent<PlayerData>();
        pd->_stickmanColors = game::CreateCrowdColorMaterials();
        w.ResumeAwake();
        return pd;
    }
    // Declared before the runtime, so it is destroyed after it and the pointer given to
    // SaveManager stays valid during the runtime's teardown.
    engine::MemorySettingsStore store;
    engine::Runtime rt{game::GameRuntimeOptions()};
};

} // namespace

TEST_F(PlayerDataTest, CreationCopiesTheSavedUpgradesAndCoins) {
    store.SetString("PlayerUpgrades", R"({"UnitUpgradeLevel":3,"IncomeUpgradeLevel":2,"CurrentColor":4})");
    store.SetString("PlayerInventory", R"({"Coin":120.5})");
    PlayerData* pd = Make();
    EXPECT_EQ(pd->GetUnitUpgradeLevel(), 3);
    EXPECT_EQ(pd->GetIncomeUpgradeLevel(), 2);
    EXPECT_EQ(pd->GetCurrentColorIndex(), 4);
    EXPECT_EQ(pd->GetCoin(), 120.5f);
}

TEST_F(PlayerDataTest, ChangesReachListenersAndTheLiveRecords) {
    PlayerData* pd = Make();
    float lastCoin = -1;
    int unitCalls = 0;
    pd->OnCoinChanged.Add([&](float c) { lastCoin = c; });
    // Sums the levels it is told rather than counting calls: one call with level 1 gives 1, while
    // a repeated call would give 2.
    pd->OnUnitUpgradeChanged.Add([&](int v) { unitCalls += v; });
    // 10.25 - 0.5 = 9.75, and all three are exact in binary, so the checks below can compare
    // floats for equality.
    pd->ChangeCoinValue(10.25f);
    pd->ChangeCoinValue(-0.5f);
    EXPECT_EQ(lastCoin, 9.75f);
    EXPECT_EQ(SaveManager::PlayerInventoryData().Coin, 9.75f) << "fractional coins stay";
    pd->UpgradeUnit();
    EXPECT_EQ(unitCalls, 1);
    EXPECT_EQ(SaveManager::PlayerUpgradeData().UnitUpgradeLevel, 1);
    EXPECT_FALSE(store.HasKey("PlayerUpgrades")) << "an upgrade is saved by the screen, not here";
    EXPECT_TRUE(pd->CheckIfEnoughCoin(9.75f)) << "spending exactly all coins is allowed";
    EXPECT_FALSE(pd->CheckIfEnoughCoin(9.76f));
}

TEST_F(PlayerDataTest, ColourChangeSavesAtOnceAndHandsOutFreshCopies) {
    PlayerData* pd = Make();
    std::shared_ptr<engine::Material> announced;
    pd->OnStickmanColorChanged.Add([&](std::shared_ptr<engine::Material> m) { announced = m; });
    pd->ChangePlayerColor(2);
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->GetColor(engine::ColorProperty::Main),
              pd->_stickmanColors[2]->GetColor(engine::ColorProperty::Main));
    EXPECT_NE(announced, pd->_stickmanColors[2]) << "a copy, not the shared material";
    // Both returned pointers live until the end of the statement, so two separate copies cannot
    // share an address here.
    EXPECT_NE(pd->GetCurrentColor(), pd->GetCurrentColor());
    EXPECT_EQ(
        store.GetString("PlayerUpgrades"),
        R"({"SaveName":"PlayerUpgrades","UnitUpgradeLevel":0,"IncomeUpgradeLevel":0,"CurrentColor":2})");
}

// A damaged save may hold any upgrade level: its price is huge, never an overflowed negative
// number that every purse could pay.
TEST(UpgradePrices, HugeLevelsCostHugePrices) {
    EXPECT_FLOAT_EQ(PlayerData::UnitUpgradePrice(2147483647), 2147483647.0f * 500.0f + 1500.0f);
    // The income level comes first, the unit level second: (unit * 500 + 500) * (income + 1),
    // which int arithmetic could not hold.
    EXPECT_FLOAT_EQ(PlayerData::IncomeUpgradePrice(2147483647, 2147483647),
                    (2147483647.0f * 500.0f + 500.0f) * 2147483648.0f);
    EXPECT_FLOAT_EQ(PlayerData::IncomeUpgradePrice(100000, 100000), 50000500.0f * 100001.0f);
}

TEST(UpgradePrices, JumpAtTheirThresholds) {
    struct Case {
        int unit, income;
        float unitPrice, incomePrice;
    };
    // Unit prices run 300 * (level + 1) up to level 7, then level * 500 + 1500 from 8: 2400 jumps
    // to 5500. Income prices run 500 * (level + 1) up to level 8; from 9 they are also multiplied
    // by unit level + 1, so income 9 with unit 3 costs 5000 * 4 = 20000.
    const Case cases[] = {
        {0, 0, 300, 500},    {7, 8, 2400, 4500}, {8, 8, 5500, 4500},
        {3, 9, 1200, 20000}, {0, 9, 300, 5000},  {10, 10, 6500, 60500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerData::UnitUpgradePrice(c.unit), c.unitPrice) << "unit level " << c.unit;
        EXPECT_EQ(PlayerData::IncomeUpgradePrice(c.income, c.unit), c.incomePrice)
            << "income level " << c.income << " with unit level " << c.unit;
    }
}

TEST(PlayerDataAsset, RosterCoversEveryStageOfTheFortyLevelsPlusOne) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    const auto* roster = game::PlayerDataAsset::Instance();
    ASSERT_NE(roster, nullptr);
    EXPECT_GE(roster->Data().size(), 15u); // stages 0..13 and the next character
    EXPECT_EQ(roster->ForStage(0), &roster->Data()[0]);
    EXPECT_NE(roster->ForStage(1000), nullptr) << "a long-looping player never reads past the roster";
}
