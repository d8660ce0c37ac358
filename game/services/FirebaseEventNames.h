/*
 * Gathers the texts used for analytics reporting, so that callers share one spelling: event names,
 * parameter names and the settings keys of two counters. Fixed names are constants, while names
 * that vary are built by functions that append a level number, an id or a placement to a prefix.
 * Nothing is checked here; FirebaseManager tests names in development builds when an event is
 * logged through it.
 */
#pragma once
// The names of the game's analytics events, as the analytics service receives them.

#include <string>

namespace game {

// The text on the right is what gets sent. Changing it makes the service count a new event, apart
// from the data gathered under the old name, whereas renaming a constant affects only the code.
struct FirebaseEventNames {
    static constexpr const char* Splash_Show = "Splash_Show";
    static constexpr const char* Home_Show = "Home_Show";
    static constexpr const char* Home_Btn_TapToPlay_Tap = "Home_Btn_TapToPlay_Tap";
    static constexpr const char* Home_Btn_ColorSpin_Tap = "Home_Btn_ColorSpin_Tap";
    static constexpr const char* Home_MoreUnit_Upgrade = "Home_MoreUnit_Upgrade";
    static constexpr const char* Home_MoreIncome_Upgrade = "Home_MoreIncome_Upgrade";
    /// "Gameplay_Lose_Stage_{0}" with the level number.
    static std::string Gameplay_Lose_Stage_ID(int level) { return "Gameplay_Lose_Stage_" + std::to_string(level); }
    // Level 12 gives "Gameplay_Win_Stage_12", without padding. The prefix has 19 characters and an
    // int adds at most 11, so the result stays within the 40 that FirebaseManager checks for.
    static std::string Gameplay_Win_Stage_ID(int level) { return "Gameplay_Win_Stage_" + std::to_string(level); }
    // The text has a small "w", unlike the constant. Event names are case-sensitive, so the
    // difference must be kept.
    static constexpr const char* Gameplay_Win = "Gameplay_win";
    static constexpr const char* Gameplay_lose = "Gameplay_lose";
    // The text has no "Btn" part, unlike the constant and the other Home button events.
    static constexpr const char* Home_Btn_Setting_Tap = "Home_Setting_Tap";
    static constexpr const char* GameSetting_Sound_On = "GameSetting_Sound_On";
    static constexpr const char* GameSetting_Sound_Off = "GameSetting_Sound_Off";
    static constexpr const char* GameSetting_Vibe_On = "GameSetting_Vibe_On";
    static constexpr const char* GameSetting_Vibe_Off = "GameSetting_Vibe_Off";
    static constexpr const char* Home_View = "Home_View";
    static constexpr const char* GamePlay_View = "GamePlay_View";
    static constexpr const char* Gameplay_PopupRevive_Show = "Gameplay_PopupRevive_Show";
    static constexpr const char* PopupRevive_Btn_Revive_Tap = "PopupRevive_Btn_Revive_Tap";
    static constexpr const char* PopupRevive_AdsReward_Show = "PopupRevive_AdsReward_Show";
    static constexpr const char* PopupRevive_AdsReward_Success = "PopupRevive_AdsReward_Success";
    static constexpr const char* PopupRevive_Btn_NotNow_Tap = "PopupRevive_Btn_NotNow_Tap";
    // The prefix takes 9 of the 40 characters allowed, which leaves 31 for the id. An id with a
    // hyphen or a space, such as "no-fill", is reported by the name check in development builds.
    static std::string AdsError_ID(const std::string& id) { return "AdsError_" + id; }
    static constexpr const char* Camp_InterClose_5 = "Camp_InterClose_5";
    static constexpr const char* Camp_InterClose_10 = "Camp_InterClose_10";
    static constexpr const char* Camp_InterClose_15 = "Camp_InterClose_15";
    static constexpr const char* Camp_InterClose_20 = "Camp_InterClose_20";
    // These steps are 3, 6, 10 and 20, while the InterClose ones are 5, 10, 15 and 20, so a number
    // valid for one family may have no name in the other.
    static constexpr const char* Camp_RewardedComplete_3 = "Camp_RewardedComplete_3";
    static constexpr const char* Camp_RewardedComplete_6 = "Camp_RewardedComplete_6";
    static constexpr const char* Camp_RewardedComplete_10 = "Camp_RewardedComplete_10";
    static constexpr const char* Camp_RewardedComplete_20 = "Camp_RewardedComplete_20";
    static constexpr const char* InterClose = "InterClose";
    static constexpr const char* Ads_invalid_click = "Ads_invalid_click";
    static constexpr const char* Ads_load_fail = "Ads_load_fail";
    // The prefix takes 15 characters, leaving 25 for the placement before the length check reports
    // the name.
    static std::string Ads_impression_Placement(const std::string& placement) { return "Ads_impression_" + placement; }
    static constexpr const char* RewardedComplete = "RewardedComplete";
    static constexpr const char* GDPR_error = "GDPR_error";
    static constexpr const char* GDPR_consent = "GDPR_consent";
    /// Logged by the remote configuration helper when a fetch fails with the service's code 1.
    static constexpr const char* FirebaseRCH_Fetch_ErrorCode_1 = "FirebaseRCH_Fetch_ErrorCode_1";
};

/// The names of the events' parameters. Three differ from their constant's name.
struct FirebaseParaNames {
    static constexpr const char* session_id = "session_id";
    static constexpr const char* stage_id = "stage_id";
    static constexpr const char* count = "count";
    static constexpr const char* first_win_rate = "first_win_rate";
    static constexpr const char* highest_fps = "highest_fps";
    static constexpr const char* lowest_fps = "lowest_fps";
    static constexpr const char* avg_fps = "avg_fps";
    static constexpr const char* play_time_sec = "play_time_sec";
    static constexpr const char* revive_used_total = "revive_used_total";
    static constexpr const char* screen_view_time = "screen_view_time";
    static constexpr const char* score = "score";
    static constexpr const char* level_upgrade = "level_upgrade";
    static constexpr const char* unit_score = "unit_score";
    static constexpr const char* progress = "progress";
    static constexpr const char* bonus_unit = "bonus_unit";
    static constexpr const char* revive = "revive";
    static constexpr const char* coin_earn = "coin_earn";
    static constexpr const char* step_id = "step_id";
    static constexpr const char* error_reason = "error_reason";
    static constexpr const char* consent_status = "consent_status";
    // Sends the same text as screen_view_time, so the two constants name one parameter and should
    // not both be put in one event.
    static constexpr const char* gameplay_screen_view_time = "screen_view_time";
    static constexpr const char* level_status = "status";
    static constexpr const char* unit_left = "units_finish";
};

/// Settings-store keys of the engagement counters.
struct PlayerPrefSaveConstant {
    // Counts already stored on a device are found by this text; with another text they would read
    // as absent.
    static constexpr const char* INTER_SHOWN_SAVE_NAME = "inter_shown";
    static constexpr const char* REWARD_SHOWN_SAVE_NAME = "reward_shown";
};

} // namespace game
