#pragma once
// The player's persistent state: four small records kept as JSON texts in the settings store,
// with one live copy of each per runtime that the rest of the game reads and writes directly.

#include <string>

namespace engine {
class ISettingsStore;
}

namespace game {

/// Static entry points over the current runtime's records and store (each runtime, each test,
/// each worker of a tool has its own; a new runtime starts from the defaults). Loads and saves
/// happen at fixed moments of the game's flow; a record is its JSON text (members in
/// declaration order, named as the fields).
class SaveManager {
public:
    struct PlayerProgress {
        /// The highest level and attempt number a progress may hold: far beyond any real play,
        /// and low enough that every step the game takes from them stays a valid number.
        static constexpr int MAX_UNLOCKED_LEVEL = 1'000'000'000;
        static constexpr int MAX_TIME_PLAYED = 1'000'000'000;

        std::string SaveName = "PlayerProgress";
        int UnlockedLevel = 1;      ///< the level the next play session starts; grows (up to MAX_UNLOCKED_LEVEL)
        int TimePlayedPerLevel = 1; ///< attempt number at the current level
        /// Three levels form a stage: levels 1-3 are stage 0, 4-6 stage 1, ...
        int GetCurrentStage() const { return (UnlockedLevel - 1) / 3; }
        /// Whether the numbers are ones the game itself writes: a level from 0 (the level
        /// editor's test road) to MAX_UNLOCKED_LEVEL, an attempt from 0 to MAX_TIME_PLAYED.
        /// A stored progress outside them is damage, kept aside like unreadable text.
        bool InRange() const {
            return UnlockedLevel >= 0 && UnlockedLevel <= MAX_UNLOCKED_LEVEL && TimePlayedPerLevel >= 0 &&
                   TimePlayedPerLevel <= MAX_TIME_PLAYED;
        }
        /// After `playedLevel` was won: the next session starts on the level after it (held at
        /// MAX_UNLOCKED_LEVEL), first attempt.
        void AdvanceAfterWin(int playedLevel) {
            if (playedLevel < 0)
                UnlockedLevel = 0;
            else
                UnlockedLevel = playedLevel >= MAX_UNLOCKED_LEVEL ? MAX_UNLOCKED_LEVEL : playedLevel + 1;
            TimePlayedPerLevel = 1;
        }
        /// After a loss: one more attempt at the same level (held at MAX_TIME_PLAYED).
        void CountLoss() {
            if (TimePlayedPerLevel < MAX_TIME_PLAYED)
                TimePlayedPerLevel = TimePlayedPerLevel < 0 ? 1 : TimePlayedPerLevel + 1;
        }
        /// Every third level ends on a boss fight.
        bool IsBossFight() const { return UnlockedLevel % 3 == 0; }
        template <class V>
        void Visit(V& v) {
            v("SaveName", SaveName);
            v("UnlockedLevel", UnlockedLevel);
            v("TimePlayedPerLevel", TimePlayedPerLevel);
        }
    };
    struct PlayerUpgrades {
        std::string SaveName = "PlayerUpgrades";
        int UnitUpgradeLevel = 0;
        int IncomeUpgradeLevel = 0;
        int CurrentColor = 0; ///< index into the crowd colour list
        template <class V>
        void Visit(V& v) {
            v("SaveName", SaveName);
            v("UnitUpgradeLevel", UnitUpgradeLevel);
            v("IncomeUpgradeLevel", IncomeUpgradeLevel);
            v("CurrentColor", CurrentColor);
        }
    };
    struct PlayerInventory {
        std::string SaveName = "PlayerInventory";
        float Coin = 0.0f; ///< fractional values stay
        template <class V>
        void Visit(V& v) {
            v("SaveName", SaveName);
            v("Coin", Coin);
        }
    };
    struct PlayerSetting {
        std::string SaveString = "PlayerSetting";
        bool IsMusicOn = true;
        bool IsSoundOn = true;
        bool IsVibrationOn = true;
        template <class V>
        void Visit(V& v) {
            v("SaveString", SaveString);
            v("IsMusicOn", IsMusicOn);
            v("IsSoundOn", IsSoundOn);
            v("IsVibrationOn", IsVibrationOn);
        }
    };

    /// The current runtime's live records.
    static PlayerProgress& PlayerProgressData();
    static PlayerUpgrades& PlayerUpgradeData();
    static PlayerInventory& PlayerInventoryData();
    static PlayerSetting& PlayerSettingData();

    /// The settings store the current runtime's records live in (set at boot; tests pass an
    /// in-memory store). Without one, loads find nothing and saves are dropped with an error.
    static void SetStore(engine::ISettingsStore* store);
    static engine::ISettingsStore* Store();

    /// Replaces the live record with the stored one. Missing or empty text keeps the live
    /// record (for progress it also logs the analytics event "first_open"). Text that is not a
    /// valid record keeps the live record, logs one error and is copied to a backup key
    /// (`<key>.backup`, then `.backup.2`, ... with no last slot) so that a later save cannot
    /// lose it. A value that is not text at all (an integer; a row the store cannot read) is
    /// damage too: it is kept under a backup key the same way and logged once; so is a record
    /// with an `InRange()` check (the progress) whose numbers are outside it.
    static void LoadPlayerProgress();
    static void LoadPlayerUpgrades();
    static void LoadPlayerInventory();
    static void LoadPlayerSetting();

    /// Writes the live record under its record's fixed key ("PlayerProgress", "PlayerUpgrades",
    /// "PlayerInventory", "PlayerSetting"; the name member inside the text never moves it) and
    /// commits the store.
    static void SavePlayerProgress();
    static void SavePlayerUpgrades();
    static void SavePlayerInventory();
    static void SavePlayerSetting();

    /// Puts the current runtime's four live records back to their defaults.
    static void ResetLiveRecords();
};

} // namespace game
