/*
 * Turns a tap into a timed spin that ends on a different colour. PickRandomColor filters the tap,
 * ChangeStickmanColor draws the target sector and sets the speed, Update moves the wheel frame by
 * frame, and FinishSpin rests it on the sector and gives the colour to the player data. One frame
 * later Update counts the spin, saves the count and accepts taps again. _isChangingColor covers
 * that whole span, while _spinning covers only the movement.
 */
#include "game/screens/ColorWheelController.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/HapticPreset.h"
#include "engine/settings/ISettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/services/Analytics.h"
#include "game/services/SoundVibration.h"

namespace game {

namespace {
constexpr float TICK_INTERVAL = 0.15f;
constexpr float SPIN_SECONDS = 1.5f;
} // namespace

void ColorWheelController::Start() {
    if (!_playerData)
        if (PlaySceneController* session = PlaySceneController::Instance())
            _playerData = session->GetPlayerData();
    // The listener keeps a Ref and checks it at each click, so a click does nothing when the
    // component can no longer be reached.
    engine::Ref<ColorWheelController> self(this);
    if (engine::ui::Button* button = _button.Get())
        button->onClick.AddListener([self] {
            if (auto* me = self.Get())
                me->PickRandomColor();
        });
    engine::ISettingsStore* store = SaveManager::Store();
    _changedColorTime = store != nullptr ? store->GetInt(CHANGE_COLOR_SAVE_KEY, 0) : 0;
    _isShowingAd = _changedColorTime > 0;
    if (engine::GameObject* icon = _adIcon.Get())
        icon->SetActive(_isShowingAd);
    if (PlayerData* data = _playerData.Get())
        SetWheelAngle(SectorAngle(data->GetCurrentColorIndex()));
}

float ColorWheelController::SectorAngle(int index) const {
    // The half step aims at the middle of the sector: with 10 sectors of 36 degrees, index 3 rests
    // at 3.5 x 36 = 126 degrees.
    return (static_cast<float>(index) + 0.5f) * (360.0f / static_cast<float>(_maxNumberOfColor));
}

void ColorWheelController::SetWheelAngle(float degrees) {
    _angle = degrees;
    if (engine::GameObject* wheel = _wheel.Get())
        wheel->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

void ColorWheelController::PickRandomColor() {
    SoundVibration::PlayButtonUISound();
    if (_isChangingColor)
        return;
    Analytics::LogEvent("Home_Btn_ColorSpin_Tap",
                        {AnalyticsParameter::Int("session_id", SaveManager::PlayerProgressData().UnlockedLevel)});
    if (!_isShowingAd) {
        _idleTime = 0.0f;
        ChangeStickmanColor();
    } else {
        // Later spins wait for a rewarded ad the design has not settled; the wheel stays put.
        _isChangingColor = true;
    }
}

void ColorWheelController::ChangeStickmanColor() {
    if (engine::GameObject* wheel = _wheel.Get())
        engine::Tweens::Kill(static_cast<const void*>(&wheel->GetTransform()));
    _isChangingColor = true;
    PlayerData* data = _playerData.Get();
    // Without player data the current colour is -1, which matches no sector, so the draw below
    // excludes nothing.
    const int current = data != nullptr ? data->GetCurrentColorIndex() : -1;
    // Only colours the player data really offers can be landed on.
    int sectors = _maxNumberOfColor;
    if (data != nullptr && !data->_stickmanColors.empty())
        sectors = std::min<int>(sectors, static_cast<int>(data->_stickmanColors.size()));
    engine::Random& random = GetRuntime().GetRandom();
    int index = current;
    // With a single sector the redraw loop could never find an index other than the current one,
    // so 0 is taken without drawing.
    if (sectors <= 1)
        index = 0;
    else
        while (index == current)
            index = random.Range(0, sectors);
    _targetIndex = index;
    // Three full turns are added to the resting angle. From 126 degrees to sector 0 the target is
    // 18 + 1080 = 1098, a sweep of 972 degrees, which over 1.5 s gives 648 degrees per second.
    _targetAngle = SectorAngle(index) + 1080.0f;
    // Start from the wheel's angle within one turn, so the spin always runs forwards.
    float start = std::fmod(_angle, 360.0f);
    if (start < 0.0f)
        start += 360.0f;
    _angle = start;
    _speed = (_targetAngle - start) / SPIN_SECONDS;
    // The timer starts full, so the first tick comes with the first moving frame instead of 0.15 s
    // later.
    _tickTimer = TICK_INTERVAL;
    _spinning = true;
}

void ColorWheelController::FinishSpin() {
    _spinning = false;
    // The angle is set without the extra 1080 degrees, which looks the same and keeps _angle small
    // for the next spin.
    SetWheelAngle(SectorAngle(_targetIndex));
    if (PlayerData* data = _playerData.Get())
        data->ChangePlayerColor(_targetIndex);
    if (engine::GameObject* wheel = _wheel.Get())
        engine::Tweens::DOPunchScale(wheel->GetTransform(), glm::vec3(0.12f), 0.3f, 6);
    // The next Update brings this to zero and closes the spin there, so taps are still ignored for
    // the rest of this frame.
    _finishFrames = 1;
}

void ColorWheelController::Update() {
    const float dt = GetRuntime().GetTime().DeltaTime();
    if (_finishFrames > 0 && --_finishFrames == 0) {
        _isChangingColor = false;
        ++_changedColorTime;
        if (engine::ISettingsStore* store = SaveManager::Store()) {
            store->SetInt(CHANGE_COLOR_SAVE_KEY, _changedColorTime);
            store->Save();
        }
        _isShowingAd = _changedColorTime > 0;
        if (engine::GameObject* icon = _adIcon.Get())
            icon->SetActive(_isShowingAd);
    }
    if (_spinning) {
        // The movement ends once two frame steps or less remain: at 648 degrees per second and 60
        // frames a second that is 21.6 degrees, and FinishSpin jumps the rest. The margin grows
        // with the frame time, so a slow frame does not carry the wheel past its target.
        if (std::abs(_targetAngle - _angle) > 2.0f * _speed * dt) {
            SetWheelAngle(_angle + _speed * dt);
            _tickTimer += dt;
            if (_tickTimer >= TICK_INTERVAL) {
                SoundVibration::Vibrate(engine::HapticPreset::Selection);
                SoundVibration::PlayPrizeOpenPanelSound();
                _tickTimer = 0.0f;
            }
        } else {
            FinishSpin();
        }
        // Idle time does not run during a spin.
        return;
    }
    _idleTime += dt;
    if (_idleTime > _maxIdleTime) {
        // The timer restarts even when the wiggle is held back by a colour change, so the next
        // chance comes a full _maxIdleTime later.
        _idleTime = 0.0f;
        if (engine::GameObject* wheel = _wheel.Get())
            if (!_isChangingColor)
                engine::Tweens::DOPunchRotation(wheel->GetTransform(), {0, 0, 15}, 0.6f, 6);
    }
}

} // namespace game
