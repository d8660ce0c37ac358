#pragma once
// The game's own remotely tunable values, with compiled-in defaults, and the questions the
// game asks of them.

#include <functional>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

/// Static entry points over the current runtime's values. They hold their defaults until the
/// remote configuration's completion callback (AssignRemoteConfigParameters) reports a
/// successful fetch; a failed fetch keeps the defaults for the whole launch. Besides the
/// design's keys, "levels_per_theme" and "levels_per_boss" rewrite the run-time values of
/// GameConstants. The level and the policy screen are reached through hooks the boot sets,
/// since this layer cannot see the saved records or the screens.
class RemoteConfigController {
public:
    static constexpr const char* show_inter_stage_played = "show_inter_stage_played";
    static constexpr const char* is_required_internet = "is_required_internet";
    static constexpr const char* is_toggle_policy = "is_toggle_policy";
    static constexpr const char* ad_time_out = "ad_time_out";
    static constexpr const char* obstacle_model_set = "obstacle_model_set";
    static constexpr const char* level_progession_set = "level_progression_set";
    static constexpr const char* camera_setting = "camera_set";
    static constexpr const char* time_between_inter_sec = "time_between_inter_sec";
    static constexpr const char* levels_per_theme = "levels_per_theme";
    static constexpr const char* levels_per_boss = "levels_per_boss";
    /// Every key read at assignment, in order.
    static std::vector<std::string> AssignedKeys();

    /// The remote-config completion callback: on success reads every key (the current value
    /// as the default); writes "FIREBASE INITED ..." and "IS POLICY ON ..." either way.
    static void AssignRemoteConfigParameters(bool success);

    /// "Check Level <level>/<levelBeforeShowInter>"; true when levelBeforeShowInter < level.
    static bool CanShowInterstial(int unlockedLevel);
    /// The same with the level from the boot's hook (0 without one).
    static bool CanShowInterstial();
    /// `isTogglePolicy` and the settings-store integer "AcceptPolicy" is 0 (missing: 0).
    static bool CanShowPolicy();
    /// Opens the policy screen once until TurnOffPolicty.
    static void ShowPolicy();
    static void TurnOffPolicty();

    static int GetLevelBeforeShowInter() { return V().levelBeforeShowInter; }
    static bool GetIsRequiredInternet() { return V().isRequiredInternet; }
    static bool GetIsTogglePolicy() { return V().isTogglePolicy; }
    static float GetAdTimeOut() { return V().adTimeOut; }
    static int GetObstacleModelSet() { return V().obstacleSetIndex; }
    static int GetProgressionSet() { return V().progressionValue; }
    static int GetCameraSettingIndex() { return V().cameraSettingIndex; }
    static float GetTimeBetweenInterSec() { return V().timeBetweenInterSec; }
    static bool GetIsPolicyOn() { return V().isPolicyOn; }

    /// The boot's hooks: the saved level, and opening the policy popup.
    static void SetHooks(std::function<int()> unlockedLevel, std::function<void()> openPolicy);
    /// Logs one error naming the keys read here that the defaults resource lacks (their
    /// compiled-in defaults then apply on a first launch without network).
    static void CheckDefaultsResource();

private:
    struct Values : Singleton<Values> {
        int levelBeforeShowInter = 1;
        bool isRequiredInternet = true;
        bool isTogglePolicy = false;
        float adTimeOut = 7.0f;
        int obstacleSetIndex = 1;
        int progressionValue = 1;
        int cameraSettingIndex = 0;
        float timeBetweenInterSec = 23.0f;
        bool isPolicyOn = false;
        std::function<int()> unlockedLevel;
        std::function<void()> openPolicy;
    };
    static Values& V() { return Values::Instance(); }
};

} // namespace game
