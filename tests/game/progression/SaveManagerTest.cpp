/*
 * Checks how the four player records travel between SaveManager's live copies and the key-value
 * store, and how progress steps from level to level. Most tests put a text under a record's key,
 * load it, and look at the live record, the logged errors and the backup keys. Live records
 * outlast a single load, so tests that loop over cases give each pass its own store and reset the
 * records first. The last two tests use plain PlayerProgress values, with no store or runtime.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/progression/SaveManager.h"
#include "game/services/Analytics.h"

using game::SaveManager;

namespace {

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveManager::SetStore(&store);
        game::Analytics::SetSink(&analytics);
    }
    // The store and the sink come before the runtime so that they are destroyed after it;
    // SaveManager and Analytics hold their addresses until then.
    engine::MemorySettingsStore store;
    game::RecordingAnalyticsSink analytics;
    engine::Runtime rt; // the records and the sink belong to it
};

} // namespace

// Compares whole texts, so renaming or reordering a member, or writing the zero coin as 0 instead
// of 0.0, fails here. The settings record names itself with SaveString, unlike the other three.
TEST_F(SaveManagerTest, FreshRecordsAreStoredAsTheirExactTexts) {
    SaveManager::SavePlayerProgress();
    SaveManager::SavePlayerUpgrades();
    SaveManager::SavePlayerInventory();
    SaveManager::SavePlayerSetting();
    EXPECT_EQ(store.GetString("PlayerProgress"),
              R"({"SaveName":"PlayerProgress","UnlockedLevel":1,"TimePlayedPerLevel":1})");
    EXPECT_EQ(
        store.GetString("PlayerUpgrades"),
        R"({"SaveName":"PlayerUpgrades","UnitUpgradeLevel":0,"IncomeUpgradeLevel":0,"CurrentColor":0})");
    EXPECT_EQ(store.GetString("PlayerInventory"), R"({"SaveName":"PlayerInventory","Coin":0.0})");
    EXPECT_EQ(store.GetString("PlayerSetting"),
              R"({"SaveString":"PlayerSetting","IsMusicOn":true,"IsSoundOn":true,"IsVibrationOn":true})");
}

TEST_F(SaveManagerTest, FirstLaunchLogsFirstOpenOnceAndStartsFromDefaults) {
    SaveManager::LoadPlayerProgress();
    SaveManager::LoadPlayerInventory();
    SaveManager::LoadPlayerUpgrades();
    SaveManager::LoadPlayerSetting();
    // Four loads found nothing stored, yet the event is logged once. Once the progress has been
    // saved, loading it again adds no second event.
    EXPECT_EQ(analytics.Count("first_open"), 1);
    EXPECT_EQ(SaveManager::PlayerProgressData().UnlockedLevel, 1);
    EXPECT_EQ(SaveManager::PlayerInventoryData().Coin, 0.0f);
    EXPECT_EQ(SaveManager::PlayerUpgradeData().CurrentColor, 0);
    EXPECT_TRUE(SaveManager::PlayerSettingData().IsVibrationOn);
    SaveManager::SavePlayerProgress(); // the end of the first boot
    SaveManager::LoadPlayerProgress(); // the next launch
    EXPECT_EQ(analytics.Count("first_open"), 1);
}

TEST_F(SaveManagerTest, OlderTextWithoutAMemberReadsThatMemberAtItsDefault) {
    store.SetString("PlayerUpgrades", R"({"SaveName":"PlayerUpgrades","UnitUpgradeLevel":4,"Extra":7})");
    // A leftover value that the stored text does not mention: a load that merged members into the
    // live record would leave 5 here instead of 0.
    SaveManager::PlayerUpgradeData().CurrentColor = 5;
    SaveManager::LoadPlayerUpgrades();
    EXPECT_EQ(SaveManager::PlayerUpgradeData().UnitUpgradeLevel, 4);
    EXPECT_EQ(SaveManager::PlayerUpgradeData().IncomeUpgradeLevel, 0);
    EXPECT_EQ(SaveManager::PlayerUpgradeData().CurrentColor, 0) << "a load replaces the whole record";
}

TEST_F(SaveManagerTest, FractionalCoinsSurviveSaveAndLoad) {
    SaveManager::PlayerInventoryData().Coin = 12.5f;
    SaveManager::SavePlayerInventory();
    EXPECT_EQ(store.GetString("PlayerInventory"), R"({"SaveName":"PlayerInventory","Coin":12.5})");
    // Clears the live value, so the 12.5 below can only have come from the store.
    SaveManager::PlayerInventoryData().Coin = 0;
    SaveManager::LoadPlayerInventory();
    EXPECT_EQ(SaveManager::PlayerInventoryData().Coin, 12.5f);
}

TEST_F(SaveManagerTest, UnreadableTextKeepsTheLiveRecordLogsOnceAndIsBackedUp) {
    // Cut off right after a colon, as a half-written save would be, so it cannot be parsed.
    const std::string damaged = R"({"SaveName":"PlayerProgress","UnlockedLevel":)";
    store.SetString("PlayerProgress", damaged);
    engine::LogCapture log;
    SaveManager::LoadPlayerProgress();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(SaveManager::PlayerProgressData().UnlockedLevel, 1);
    EXPECT_EQ(analytics.Count("first_open"), 0) << "a damaged save is not a first launch";
    EXPECT_EQ(store.GetString("PlayerProgress.backup"), damaged);
    // This save replaces the damaged text under the main key, which leaves the backup as the only
    // copy of it.
    SaveManager::SavePlayerProgress();
    SaveManager::LoadPlayerProgress();
    EXPECT_EQ(store.GetString("PlayerProgress.backup"), damaged) << "the next save does not lose it";
    // The first backup slot is taken by a different text, so this one must go to the numbered slot
    // 2 and leave the first alone.
    store.SetString("PlayerProgress", "not json");
    SaveManager::LoadPlayerProgress();
    EXPECT_EQ(store.GetString("PlayerProgress.backup.2"), "not json");
}

TEST_F(SaveManagerTest, AMemberOfTheWrongKindIsDamageKeptUnderTheBackupNotReadAsZero) {
    struct Case {
        const char* key;
        std::string text;
    };
    // Each row breaks one rule: text where a number belongs, a number too big for a float (about
    // 3.4e38 at most), a fraction in a whole-number member, or a value outside the accepted range.
    // The damaged key differs by row, while all three records are loaded each time.
    const Case cases[] = {
        {"PlayerInventory", R"({"SaveName":"PlayerInventory","Coin":"12.5"})"}, // coins as text
        {"PlayerInventory", R"({"SaveName":"PlayerInventory","Coin":1e40})"},   // past a float
        {"PlayerProgress", R"({"SaveName":"PlayerProgress","UnlockedLevel":"3"})"},
        {"PlayerUpgrades", R"({"SaveName":"PlayerUpgrades","UnitUpgradeLevel":2.5})"},
        // Numbers no play reaches, whose next step would overflow (the stage of the lowest int).
        {"PlayerProgress", R"({"UnlockedLevel":-2147483648})"},
        {"PlayerProgress", R"({"SaveName":"PlayerProgress","UnlockedLevel":2147483647,"TimePlayedPerLevel":1})"},
        {"PlayerProgress", R"({"SaveName":"PlayerProgress","UnlockedLevel":4,"TimePlayedPerLevel":-7})"},
    };
    for (const Case& c : cases) {
        // A new store for each row keeps the first backup slot free, so the expected key is the
        // same whichever rows ran before.
        engine::MemorySettingsStore fresh;
        SaveManager::SetStore(&fresh);
        SaveManager::ResetLiveRecords();
        // In the rows that damage another record, no inventory is stored at all. The 40 must
        // survive there too, since loading a missing key leaves the live record alone.
        SaveManager::PlayerInventoryData().Coin = 40.0f; // what the session holds before the load
        fresh.SetString(c.key, c.text);
        engine::LogCapture log;
        SaveManager::LoadPlayerProgress();
        SaveManager::LoadPlayerUpgrades();
        SaveManager::LoadPlayerInventory();
        // Exactly one error from three loads: the damaged record reports itself, and the two
        // missing ones are not errors.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << c.text;
        EXPECT_EQ(fresh.GetString(std::string(c.key) + ".backup"), c.text) << "kept for the player";
        EXPECT_EQ(SaveManager::PlayerInventoryData().Coin, 40.0f) << "the live record stays as it was";
        SaveManager::SavePlayerInventory();
        SaveManager::SavePlayerProgress();
        SaveManager::SavePlayerUpgrades();
        EXPECT_EQ(fresh.GetString(std::string(c.key) + ".backup"), c.text) << "a save never loses it";
    }
    // The last pass's store is gone by now, so SaveManager is pointed back at the fixture's before
    // anything else uses it.
    SaveManager::SetStore(&store);
}

// The name member inside a stored text is data, not an address: a record whose text names
// another record (or nothing) is still read from and written back to its own key.
TEST_F(SaveManagerTest, EachRecordIsWrittenBackUnderItsOwnKeyWhateverItsNameMemberSays) {
    // Another record's key, a name no record uses, and no name at all.
    const char* names[] = {"PlayerProgress", "Elsewhere", ""};
    for (const char* name : names) {
        engine::MemorySettingsStore fresh;
        SaveManager::SetStore(&fresh);
        SaveManager::ResetLiveRecords();
        const std::string progress = R"({"SaveName":"PlayerProgress","UnlockedLevel":9,"TimePlayedPerLevel":2})";
        fresh.SetString("PlayerProgress", progress);
        fresh.SetString("PlayerInventory", std::string(R"({"SaveName":")") + name + R"(","Coin":75.5})");
        SaveManager::LoadPlayerProgress();
        SaveManager::LoadPlayerInventory();
        EXPECT_EQ(SaveManager::PlayerInventoryData().Coin, 75.5f) << name;
        // Differs from the loaded 75.5, so the read-back below shows that the save reached the
        // inventory's own key and not just that the old text is still there.
        SaveManager::PlayerInventoryData().Coin = 80.0f;
        SaveManager::SavePlayerInventory();
        EXPECT_EQ(fresh.GetString("PlayerProgress"), progress) << "the progress is not overwritten: " << name;
        // Drops the live 80, so it has to be read back from the store.
        SaveManager::ResetLiveRecords();
        SaveManager::LoadPlayerInventory();
        EXPECT_EQ(SaveManager::PlayerInventoryData().Coin, 80.0f) << "read back from its own key: " << name;
        EXPECT_EQ(SaveManager::PlayerInventoryData().SaveName, name) << "the member stays as it was";
    }
    SaveManager::SetStore(&store);
}

// A record's key holding a number is damage, not a first launch: the number is kept.
TEST_F(SaveManagerTest, ANumberUnderARecordKeyIsKeptUnderABackup) {
    store.SetInt("PlayerInventory", 1234);
    engine::LogCapture log;
    SaveManager::LoadPlayerInventory();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(store.GetInt("PlayerInventory.backup"), 1234);
    // The save puts readable text under the key, so the load after it finds no damage and must not
    // take a second slot.
    SaveManager::SavePlayerInventory();
    SaveManager::LoadPlayerInventory();
    EXPECT_EQ(store.GetInt("PlayerInventory.backup"), 1234) << "a save never loses it";
    EXPECT_FALSE(store.HasKey("PlayerInventory.backup.2")) << "kept once";
}

// However many backups there are already, damaged text still finds a free slot.
TEST_F(SaveManagerTest, DamagedTextIsKeptEvenWhenAHundredBackupsExist) {
    store.SetString("PlayerProgress.backup", "old 1");
    // The first slot has no number and the rest count from 2, so 150 slots are full and the next
    // free one is 151.
    for (int n = 2; n <= 150; ++n)
        store.SetString("PlayerProgress.backup." + std::to_string(n), "old " + std::to_string(n));
    store.SetString("PlayerProgress", "damaged once more");
    SaveManager::LoadPlayerProgress();
    EXPECT_EQ(store.GetString("PlayerProgress.backup.151"), "damaged once more");
}

TEST(PlayerProgress, StageAndBossFightFollowTheLevel) {
    struct Case {
        int level, stage;
        bool boss;
    };
    // Three levels make a stage, the third being the boss fight: stage = (level - 1) / 3, so level
    // 6 gives 5 / 3 = 1 with a boss and level 41 gives 40 / 3 = 13 without one.
    const Case cases[] = {{1, 0, false}, {2, 0, false}, {3, 0, true}, {4, 1, false},
                          {6, 1, true},  {7, 2, false}, {9, 2, true}, {41, 13, false}};
    for (const Case& c : cases) {
        SaveManager::PlayerProgress p;
        p.UnlockedLevel = c.level;
        EXPECT_EQ(p.GetCurrentStage(), c.stage) << "level " << c.level;
        EXPECT_EQ(p.IsBossFight(), c.boss) << "level " << c.level;
    }
}

// A level's end steps the progress on; at the top of its range it stays there, so the game
// never writes a progress its next load would refuse.
TEST(PlayerProgress, ALevelsEndStepsWithinTheRangeTheLoadAccepts) {
    using P = SaveManager::PlayerProgress;
    struct Case {
        int level, attempts;
        int levelAfterWin, attemptsAfterLoss;
    };
    // In order: an ordinary level, level 0, which is still in range, the last step up to the
    // maximum, and both values already at their maximum, where a win or a loss must leave them.
    const Case cases[] = {
        {1, 1, 2, 2},
        {0, 3, 1, 4},
        {P::MAX_UNLOCKED_LEVEL - 1, 1, P::MAX_UNLOCKED_LEVEL, 2},
        {P::MAX_UNLOCKED_LEVEL, P::MAX_TIME_PLAYED, P::MAX_UNLOCKED_LEVEL, P::MAX_TIME_PLAYED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        P progress;
        progress.UnlockedLevel = c.level;
        progress.TimePlayedPerLevel = c.attempts;
        ASSERT_TRUE(progress.InRange());
        // The win and the loss each act on their own copy, so both start from the same state. A
        // win sets the attempts back to 1; a loss raises them and keeps the level.
        P won = progress;
        won.AdvanceAfterWin(progress.UnlockedLevel);
        EXPECT_EQ(won.UnlockedLevel, c.levelAfterWin);
        EXPECT_EQ(won.TimePlayedPerLevel, 1);
        P lost = progress;
        lost.CountLoss();
        EXPECT_EQ(lost.TimePlayedPerLevel, c.attemptsAfterLoss);
        EXPECT_EQ(lost.UnlockedLevel, c.level);
        EXPECT_TRUE(won.InRange() && lost.InRange());
    }
}
