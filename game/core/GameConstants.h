#pragma once
// The one table of fixed game values: level counts, resource path prefixes, physics layers,
// tags and settings-store keys. Three values may be changed while the game runs (per runtime).

#include <string>

#include "game/core/Singleton.h"

namespace game {

struct GameConstants {
    /// Sent once per launch as the analytics user property "VersionCode".
    static constexpr const char* BUILD_VERSION_CODE = "1.0.1";
    /// Settings-store key (int, 1 = accepted) written when the player accepts the privacy policy.
    static constexpr const char* PREF_ACCEPT_POLICY = "AcceptPolicy";

    /// Number of authored levels; higher level numbers replay START_LOOP_LEVEL..MAX_LEVEL.
    static constexpr int MAX_LEVEL = 40;
    /// Number of theme data resources.
    static constexpr int MAX_THEME_DATA = 4;
    /// First level of the loop that follows level MAX_LEVEL.
    static constexpr int START_LOOP_LEVEL = 1;
    /// Reward multiplier added per income upgrade level.
    static constexpr float INCOME_MULTIPLIER_FACTOR = 0.1f;

    /// Tag of the player's crowd; level-end trigger, enemies, boxes and ranged pads react to it.
    static constexpr const char* PLAYER_TAG = "Player";

    // Physics layers.
    static constexpr int GROUND_LAYER = 3;        ///< the road
    static constexpr int PLAYER_LAYER = 6;        ///< the player's stickmen
    static constexpr int PLAYER_WEAPON_LAYER = 7; ///< the player's arrows
    static constexpr int ENEMYLAYER = 8;          ///< enemy stickmen
    static constexpr int ENEMYWEAPON = 9;         ///< enemy weapons
    static constexpr int Range_PAD_LAYER = 10;    ///< ranged pads
    /// The crowd's own main collider; gates and the boss jump pad react only to this layer.
    static constexpr int PLAYER_MAIN_LAYER = 11;

    /// Prefix of track-object template paths; the object's identifier is appended.
    static constexpr const char* STAGEOBJECT_PATH = "LevelObjects/";
    /// Prefix of theme data paths; the theme index 0..3 is appended.
    static constexpr const char* THEME_DATA_PATH = "LevelThemeData/Theme_data_";

    // Run-time values: every level and screen of one runtime reads the same numbers, and remote
    // configuration may rewrite them once it arrives. Each runtime has its own copy (built with
    // the shipped defaults), so a test or a tool's worker never sees another's.

    /// Levels played in one theme before the next theme.
    static int& LEVELS_PER_THEME() { return Values().levelsPerTheme; }
    /// Every LEVELS_PER_BOSS()-th level ends on a boss.
    static int& LEVELS_PER_BOSS() { return Values().levelsPerBoss; }
    /// Prefix of stage data paths; the level number is appended in decimal.
    static std::string& STAGEDATA_PATH() { return Values().stageDataPath; }

    /// Puts the current runtime's three run-time values back to their shipped defaults.
    static void ResetRunTimeValues() { Values() = RunTimeValues(); }

private:
    struct RunTimeValues : Singleton<RunTimeValues> {
        RunTimeValues() = default;
        int levelsPerTheme = 6;
        int levelsPerBoss = 3;
        std::string stageDataPath = "LevelData2/StageData_Lv_";
    };
    static RunTimeValues& Values() { return RunTimeValues::Instance(); }
};

} // namespace game
