#pragma once
// The home screen over the waiting crowd: level, coins, the stage map, the two upgrade buttons
// and the colour wheel, shown before the first touch and growing over the first levels.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/screens/AbstractPlaySceneUIState.h"

namespace game {

/// EnterState shows what the saved level allows (level 1: the first-level hint alone; level 2:
/// the settings button,
/// upgrades and, once per install, the pointer at the unit upgrade; from level 3: the colour
/// wheel too) and animates it in. ExitState, at the first touch, hides and shrinks it away.
class MainMenuUIState : public AbstractPlaySceneUIState {
public:
    static constexpr const char* INSTRUCTION_UNIT_SHOWN_KEY = "Instruction_Unit_Shown";
    static constexpr const char* SETTING_SCENE_NAME = "Setting";

    engine::Ref<engine::GameObject> _backGround;
    engine::Ref<engine::GameObject> _instructionUI;
    engine::Ref<engine::GameObject> _firstLevelInstructionUI;
    engine::Ref<engine::GameObject> _upgradeInstruction;
    engine::Ref<engine::GameObject> _instructionBG;
    engine::Ref<engine::GameObject> _progressMap;
    engine::Ref<engine::GameObject> _unitUpgradeButton;
    engine::Ref<engine::GameObject> _incomeUpgradeButton;
    engine::Ref<engine::GameObject> _shield;
    engine::Ref<engine::ui::Text> _currentLevelText;
    engine::Ref<engine::GameObject> _coinUI;
    engine::Ref<engine::GameObject> _pickColorButton;
    /// The gear button; a click opens the "Setting" panel over the home screen.
    engine::Ref<engine::GameObject> _settingButton;
    float _animationTime = 0.3f;

    void EnterState() override;
    void ExitState() override;
    void DoActionUpdate() override {}

private:
    void ShowUnitPointerOnce();
    void BindSettingButton();
    int _currentLevel = 0;
    bool _settingButtonBound = false;
};

} // namespace game
