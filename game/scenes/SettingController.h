#pragma once
// The settings panel "Setting": music, sound and vibration switches, the consent prompt and
// the policy link, opened from the home screen's gear button.

#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/scenes/Controller.h"

namespace game {

/// OnActive binds the buttons (once), copies the saved switches into the working copy, shows
/// each off-icon whose switch is off, shows the consent button only where consent is
/// required, and logs "Home_Setting_Tap". Each switch flips its working flag, logs its event,
/// updates the icons, writes the live settings record and saves it at once (a panel left open
/// when the app is killed loses nothing), raises OnSettingChanged so the sound manager applies
/// it, and plays the button tap. Close (and the back key) saves again and closes the panel.
class SettingController : public Controller {
public:
    static constexpr const char* SETTING_SCENE_NAME = "Setting";
    static constexpr const char* POLICY_SCENE_NAME = "Policy";

    engine::Ref<engine::GameObject> _settingPanel;
    engine::Ref<engine::ui::Button> _closeButton;
    engine::Ref<engine::ui::Button> _changeMusicButton;
    engine::Ref<engine::GameObject> _musicOffIcon;
    engine::Ref<engine::ui::Button> _changeSoundButton;
    engine::Ref<engine::GameObject> _soundOffIcon;
    engine::Ref<engine::ui::Button> _changeVibrationButton;
    engine::Ref<engine::GameObject> _vibrationOffIcon;
    engine::Ref<engine::ui::Button> Consent;
    engine::Ref<engine::ui::Button> _policyButton;
    float _animationTime = 0.15f;

    std::string SceneName() const override { return SETTING_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override { OnCloseButtonClick(); }

    void OnChangeSoundButtonClick();
    void OnChangeMusicButtonClick();
    void OnChangeVibrationButtonClick();
    void OnConsentButtonClick();
    void OnPolicyButtonClick();
    void OnCloseButtonClick();

    bool IsMusicOn() const { return _isMusicOn; }
    bool IsSoundOn() const { return _isSoundOn; }
    bool IsVibrationOn() const { return _isVibrationOn; }

private:
    void Bind();
    void UpdateIcons();
    void ApplySettings();
    bool _isMusicOn = true;
    bool _isSoundOn = true;
    bool _isVibrationOn = true;
    bool _bound = false;
    bool _closing = false;
};

} // namespace game
