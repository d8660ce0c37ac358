/*
 * Keeps the game's tunable values for the current runtime and answers from them whether an
 * interstitial or the policy screen is due. The methods share one Values record that starts at
 * compiled-in defaults; a successful AssignRemoteConfigParameters overwrites it along with the
 * level counts in GameConstants, while a failed one changes nothing. SetHooks has to run before
 * the saved level or the policy popup can be reached, since both go through stored functions.
 * CheckDefaultsResource changes no value and only logs what the defaults resource lacks.
 */
#include "game/services/RemoteConfigController.h"

#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/settings/ISettingsStore.h"
#include "game/core/GameConstants.h"
#include "game/services/CacheRemoteConfig.h"
#include "game/services/FirebaseRemoteConfigHelper.h"
#include "game/services/SdkServices.h"

namespace game {

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
} // namespace

// CheckDefaultsResource walks this list, so a key newly read in AssignRemoteConfigParameters must
// be added here too, or its absence from the defaults goes unreported.
std::vector<std::string> RemoteConfigController::AssignedKeys() {
    return {show_inter_stage_played, is_required_internet, is_toggle_policy, ad_time_out,    obstacle_model_set,
            level_progession_set,    camera_setting,       levels_per_theme, levels_per_boss};
}

void RemoteConfigController::AssignRemoteConfigParameters(bool success) {
    Values& v = V();
    if (success) {
        using H = FirebaseRemoteConfigHelper;
        // Each read passes the current value as its default, so a second successful call builds on
        // what the first one left, not on the compiled-in values.
        v.levelBeforeShowInter = H::GetInt(show_inter_stage_played, v.levelBeforeShowInter);
        v.isRequiredInternet = H::GetBool(is_required_internet, v.isRequiredInternet);
        v.isTogglePolicy = H::GetBool(is_toggle_policy, v.isTogglePolicy);
        v.adTimeOut = H::GetFloat(ad_time_out, v.adTimeOut);
        v.obstacleSetIndex = H::GetInt(obstacle_model_set, v.obstacleSetIndex);
        v.progressionValue = H::GetInt(level_progession_set, v.progressionValue);
        v.cameraSettingIndex = H::GetInt(camera_setting, v.cameraSettingIndex);
        // A count below one would divide by zero where levels are grouped; such a value is
        // refused and the current one kept.
        for (auto [key, value] : {std::pair{levels_per_theme, &GameConstants::LEVELS_PER_THEME()},
                                  std::pair{levels_per_boss, &GameConstants::LEVELS_PER_BOSS()}}) {
            // The pair holds a pointer to the run-time constant itself, so the write below changes
            // it for the whole game. With a current count of 5, a read of 0 logs the error and
            // leaves 5.
            int read = H::GetInt(key, *value);
            if (read >= 1)
                *value = read;
            else
                engine::Log::Error(std::string("Remote config: ") + key + " = " + std::to_string(read) +
                                   " is not a level count; " + std::to_string(*value) + " is kept");
        }
    }
    // Logged after the assignment, so the policy line shows the value now in force.
    engine::Log::Info(std::string("FIREBASE INITED ") + TrueFalse(success));
    engine::Log::Info(std::string("IS POLICY ON ") + TrueFalse(v.isTogglePolicy));
}

bool RemoteConfigController::CanShowInterstial(int unlockedLevel) {
    engine::Log::Info("Check Level " + std::to_string(unlockedLevel) + "/" + std::to_string(V().levelBeforeShowInter));
    // The comparison is strict: with the default of 1, level 1 gets no interstitial and level 2
    // does.
    return V().levelBeforeShowInter < unlockedLevel;
}

bool RemoteConfigController::CanShowInterstial() {
    // Without a hook the level counts as 0, which the default threshold of 1 answers with false.
    return CanShowInterstial(V().unlockedLevel ? V().unlockedLevel() : 0);
}

bool RemoteConfigController::CanShowPolicy() {
    engine::ISettingsStore* store = SdkServices::Instance().settings;
    // A null store reads like an unanswered policy, so the toggle alone then decides.
    int accepted = store != nullptr ? store->GetInt(GameConstants::PREF_ACCEPT_POLICY, 0) : 0;
    return V().isTogglePolicy && accepted == 0;
}

void RemoteConfigController::ShowPolicy() {
    Values& v = V();
    if (v.isPolicyOn)
        return;
    // Set before the hook runs, so a ShowPolicy call made from inside openPolicy returns at the
    // check above and does not open a second screen.
    v.isPolicyOn = true;
    if (v.openPolicy)
        v.openPolicy();
}

void RemoteConfigController::TurnOffPolicty() { V().isPolicyOn = false; }

void RemoteConfigController::SetHooks(std::function<int()> unlockedLevel, std::function<void()> openPolicy) {
    V().unlockedLevel = std::move(unlockedLevel);
    V().openPolicy = std::move(openPolicy);
}

void RemoteConfigController::CheckDefaultsResource() {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr)
        return;
    if (!runtime->GetResources().HasJson(CacheRemoteConfig::DEFAULTS_RESOURCE)) {
        engine::Log::Error(std::string("The resource ") + CacheRemoteConfig::DEFAULTS_RESOURCE +
                           " is missing; a first launch without network uses the compiled-in values");
        return;
    }
    std::optional<nlohmann::json> defaults = runtime->GetResources().LoadJson(CacheRemoteConfig::DEFAULTS_RESOURCE);
    std::string missing;
    // If the JSON did not load or has no "configValues" array, found stays false for every key and
    // one error lists them all.
    for (const std::string& key : AssignedKeys()) {
        bool found = false;
        if (defaults && defaults->is_object() && defaults->contains("configValues") &&
            (*defaults)["configValues"].is_array())
            for (const auto& entry : (*defaults)["configValues"])
                found = found || (entry.is_object() && entry.value("Key", std::string()) == key);
        if (!found)
            missing += (missing.empty() ? "" : ", ") + key;
    }
    if (!missing.empty())
        engine::Log::Error(std::string("The resource ") + CacheRemoteConfig::DEFAULTS_RESOURCE +
                           " lacks the keys " + missing + "; their compiled-in values are used");
}

} // namespace game
