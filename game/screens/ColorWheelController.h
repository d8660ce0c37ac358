#pragma once
// The home screen's colour wheel: a tap spins it onto a new crowd colour.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/progression/PlayerData.h"

namespace game {

/// Start reads the spins done ("Change_Color_Time"); the first spin per install is free and
/// later taps show the ad icon. A spin turns the wheel three times and more onto a sector
/// other than the current colour's, ticks every 0.15 s on the way, then hands the colour to
/// PlayerData (which saves it). Idle past _maxIdleTime, the wheel wiggles to be noticed.
class ColorWheelController : public engine::Component {
public:
    static constexpr const char* CHANGE_COLOR_SAVE_KEY = "Change_Color_Time";

    engine::Ref<engine::GameObject> _wheel;
    engine::Ref<engine::GameObject> _adIcon;
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<PlayerData> _playerData;
    int _maxNumberOfColor = 10;
    float _maxIdleTime = 10.0f;

    void Start() override;
    void Update() override;

    /// The tap: spins when the first spin is still free.
    void PickRandomColor();
    /// Spins at once, whatever the conditions.
    void ChangeStickmanColor();

    bool IsChangingColor() const { return _isChangingColor; }
    int SpinsDone() const { return _changedColorTime; }
    /// The wheel's resting angle (degrees about the view axis) for a sector.
    float SectorAngle(int index) const;

private:
    void SetWheelAngle(float degrees);
    void FinishSpin();

    bool _isChangingColor = false;
    bool _isShowingAd = false;
    bool _spinning = false;
    int _finishFrames = 0;
    int _changedColorTime = 0;
    int _targetIndex = 0;
    float _idleTime = 0.0f;
    float _angle = 0.0f;
    float _targetAngle = 0.0f;
    float _speed = 0.0f;
    float _tickTimer = 0.0f;
};

} // namespace game
