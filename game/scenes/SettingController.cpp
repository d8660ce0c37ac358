/*
 * Runs the settings panel. Opening it copies the saved music, sound and vibration flags into
 * members, and each switch handler flips one of them and then calls ApplySettings. That step
 * writes the flags back to the SaveManager record, saves it and only then raises the change event,
 * so listeners that read the record find the new values.
 */
#include "game/scenes/SettingController.h"

#include "engine/log/Log.h"
#include "engine/settings/ISettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameEventsManager.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/services/Ads.h"
#include "game/services/Analytics.h"
#include "game/services/SoundVibration.h"

namespace game {

namespace {
// Returns 0 both when there is no store and when the key has not been written.
int SessionCount() {
    engine::ISettingsStore* store = SaveManager::Store();
    return store != nullptr ? store->GetInt("SESSION_COUNT", 0) : 0;
}
// Parameters shared by the panel's opening event and the music events; the sound and vibration
// events go out without them.
std::vector<AnalyticsParameter> StageAndSession() {
    return {AnalyticsParameter::Int("stage_id", SaveManager::PlayerProgressData().UnlockedLevel),
            AnalyticsParameter::Int("session_id", SessionCount())};
}
// An unassigned icon is skipped, so a screen may leave it out.
void SetShown(engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(on);
}
// Connects a button, if assigned, to a member function of the controller. The listener holds a
// checked Ref instead of a raw pointer, so a click that arrives after the controller is gone does
// nothing.
template <class F>
void OnClick(engine::Ref<engine::ui::Button>& button, SettingController* owner, F action) {
    if (engine::ui::Button* b = button.Get())
        b->onClick.AddListener([self = engine::Ref<SettingController>(owner), action] {
            if (SettingController* me = self.Get())
                (me->*action)();
        });
}
} // namespace

void SettingController::Bind() {
    // Binding twice would give each button two listeners, and one click would then flip a switch
    // and flip it straight back.
    if (_bound)
        return;
    _bound = true;
    OnClick(_closeButton, this, &SettingController::OnCloseButtonClick);
    OnClick(_changeMusicButton, this, &SettingController::OnChangeMusicButtonClick);
    OnClick(_changeSoundButton, this, &SettingController::OnChangeSoundButtonClick);
    OnClick(_changeVibrationButton, this, &SettingController::OnChangeVibrationButtonClick);
    OnClick(Consent, this, &SettingController::OnConsentButtonClick);
    OnClick(_policyButton, this, &SettingController::OnPolicyButtonClick);
}

void SettingController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    Bind();
    SaveManager::LoadPlayerSetting();
    const SaveManager::PlayerSetting& setting = SaveManager::PlayerSettingData();
    _isMusicOn = setting.IsMusicOn;
    _isSoundOn = setting.IsSoundOn;
    _isVibrationOn = setting.IsVibrationOn;
    UpdateIcons();
    if (engine::ui::Button* consent = Consent.Get())
        consent->Owner().SetActive(Ads::IsUserInGDPRGeography());
    if (engine::GameObject* panel = _settingPanel.Get()) {
        engine::Transform& t = panel->GetTransform();
        // The pop runs on real time, so the panel still grows to full size while the time scale is
        // 0.
        t.SetLocalScale(glm::vec3(0.85f));
        engine::Tweens::DOScale(t, 1.0f, _animationTime).SetEase(engine::Ease::OutBack).SetRealTime(true);
    }
    Analytics::LogEvent("Home_Setting_Tap", StageAndSession());
}

// Reads the working flags, not the saved record, so it has to run after they change.
void SettingController::UpdateIcons() {
    SetShown(_musicOffIcon, !_isMusicOn);
    SetShown(_soundOffIcon, !_isSoundOn);
    SetShown(_vibrationOffIcon, !_isVibrationOn);
}

void SettingController::ApplySettings() {
    UpdateIcons();
    SaveManager::PlayerSetting& setting = SaveManager::PlayerSettingData();
    setting.IsMusicOn = _isMusicOn;
    setting.IsSoundOn = _isSoundOn;
    setting.IsVibrationOn = _isVibrationOn;
    SaveManager::SavePlayerSetting();
    GameEventsManager::Instance().TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    // The tap comes last so that it plays under the setting just chosen, which the sound manager
    // takes over on the event above.
    SoundVibration::PlayButtonUISound();
}

void SettingController::OnChangeSoundButtonClick() {
    _isSoundOn = !_isSoundOn;
    if (_isSoundOn)
        Analytics::LogEvent("GameSetting_Sound_On");
    ApplySettings();
}

void SettingController::OnChangeMusicButtonClick() {
    const bool wasOn = _isMusicOn;
    _isMusicOn = !_isMusicOn;
    // The music switch logs Setting_Sound_ names while the sound switch logs GameSetting_Sound_On,
    // which keeps the two apart in the event data.
    Analytics::LogEvent(wasOn ? "Setting_Sound_Off" : "Setting_Sound_On", StageAndSession());
    ApplySettings();
}

void SettingController::OnChangeVibrationButtonClick() {
    _isVibrationOn = !_isVibrationOn;
    Analytics::LogEvent(_isVibrationOn ? "GameSetting_Vibe_On" : "GameSetting_Vibe_Off");
    ApplySettings();
}

void SettingController::OnConsentButtonClick() {
    // The callback captures nothing of the controller, so it may arrive after the panel has
    // closed.
    Ads::ShowConsentForm([](bool shown) {
        engine::Log::Info(shown ? "Setting: consent form shown" : "Setting: consent form not shown");
    });
}

void SettingController::OnPolicyButtonClick() { Manager::Add(POLICY_SCENE_NAME); }

void SettingController::OnCloseButtonClick() {
    // The close button and the back key both end here; a second press while the panel is closing
    // is ignored, so the close is requested once.
    if (_closing)
        return;
    _closing = true;
    SaveManager::SavePlayerSetting();
    Manager::Close(*this);
}

} // namespace game
