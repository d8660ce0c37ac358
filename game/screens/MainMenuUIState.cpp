/*
 * Decides which parts of the home screen are visible from the saved level, then animates the
 * visible ones in and later out. Visibility is set before any animation starts, and level 1 stops
 * after its own hint. The small helpers accept empty references, so a scene that lacks a part
 * simply skips it. The one-time pointer keeps its state in the settings store, not in this object.
 */
#include "game/screens/MainMenuUIState.h"

#include <string>

#include "engine/settings/ISettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/tween/Tweens.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"

namespace game {

namespace {
void Show(engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* go = o.Get())
        go->SetActive(on);
}
engine::Transform* TransformOf(engine::Ref<engine::GameObject>& o) {
    engine::GameObject* go = o.Get();
    return go != nullptr ? &go->GetTransform() : nullptr;
}
void ScaleIn(engine::Transform* t, float seconds) {
    if (t == nullptr)
        return;
    t->SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::DOScale(*t, 1.0f, seconds).SetEase(engine::Ease::OutBack);
}
// The position read here becomes the target, so the part must be standing at its resting place
// when this is called. With a rest x of 360 and fromX 400 it jumps to 760 and slides back to 360.
void SlideIn(engine::Transform* t, float fromX, float seconds) {
    if (t == nullptr)
        return;
    const glm::vec3 rest = t->LocalPosition();
    t->SetLocalPosition(rest + glm::vec3(fromX, 0, 0));
    engine::Tweens::DOLocalMove(*t, rest, seconds).SetEase(engine::Ease::OutBack);
}
void ScaleOut(engine::Transform* t) {
    if (t == nullptr)
        return;
    // Tweens still running on this transform are ended first; otherwise an unfinished scale-in
    // would pull against the shrink.
    engine::Tweens::Kill(static_cast<const void*>(t), true);
    engine::Tweens::DOScale(*t, 0.0f, 0.1f);
}
} // namespace

void MainMenuUIState::BindSettingButton() {
    if (_settingButtonBound)
        return;
    // Marked before the button is looked up, so repeated entries never stack listeners; a button
    // assigned after the first entry gets none.
    _settingButtonBound = true;
    engine::GameObject* object = _settingButton.Get();
    auto* button = object != nullptr ? object->GetComponent<engine::ui::Button>() : nullptr;
    if (button != nullptr)
        button->onClick.AddListener([] { Manager::Add(SETTING_SCENE_NAME); });
}

void MainMenuUIState::EnterState() {
    _currentLevel = SaveManager::PlayerProgressData().UnlockedLevel;
    const bool firstLevel = _currentLevel <= 1;
    BindSettingButton();
    for (auto* part : {&_backGround, &_shield, &_coinUI, &_progressMap, &_instructionUI, &_unitUpgradeButton,
                       &_incomeUpgradeButton, &_settingButton})
        Show(*part, !firstLevel);
    if (_currentLevelText)
        _currentLevelText->Owner().SetActive(!firstLevel);
    Show(_firstLevelInstructionUI, firstLevel);
    Show(_pickColorButton, _currentLevel >= 3);
    // The pointer and its dark background start hidden at every level; ShowUnitPointerOnce below
    // may turn them on again at level 2.
    Show(_upgradeInstruction, false);
    Show(_instructionBG, false);
    if (firstLevel) {
        ScaleIn(TransformOf(_firstLevelInstructionUI), _animationTime);
        return;
    }
    if (_currentLevel == 2)
        ShowUnitPointerOnce();

    ScaleIn(TransformOf(_instructionUI), _animationTime);
    SlideIn(TransformOf(_coinUI), 400.0f, _animationTime);
    SlideIn(TransformOf(_settingButton), -400.0f, _animationTime);
    ScaleIn(TransformOf(_progressMap), _animationTime);
    if (_currentLevelText)
        ScaleIn(&_currentLevelText->Owner().GetTransform(), _animationTime);
    if (_currentLevel >= 3)
        SlideIn(TransformOf(_pickColorButton), 300.0f, _animationTime);
    for (auto* button : {&_unitUpgradeButton, &_incomeUpgradeButton})
        ScaleIn(TransformOf(*button), _animationTime);

    PlaySceneController* session = PlaySceneController::Instance();
    // The running session's stage takes precedence over the saved level, which serves only when
    // there is no session.
    const int shown = session != nullptr ? session->GetSessionData().StageID : _currentLevel;
    if (engine::ui::Text* text = _currentLevelText.Get())
        text->SetText("Level " + std::to_string(shown));
}

void MainMenuUIState::ShowUnitPointerOnce() {
    engine::ISettingsStore* store = SaveManager::Store();
    // Without a store there is no way to remember the showing, so the pointer is not shown at all.
    if (store == nullptr || store->GetInt(INSTRUCTION_UNIT_SHOWN_KEY, 0) != 0)
        return;
    Show(_instructionBG, true);
    Show(_upgradeInstruction, true);
    if (engine::Transform* pointer = TransformOf(_upgradeInstruction)) {
        pointer->SetLocalScale(glm::vec3(1.0f));
        // Endless pulse between scale 1.0 and 1.1, 0.3 s each way.
        engine::Tweens::DOScale(*pointer, 1.1f, 0.3f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    store->SetInt(INSTRUCTION_UNIT_SHOWN_KEY, 1);
    store->Save();
}

void MainMenuUIState::ExitState() {
    for (auto* part : {&_backGround, &_coinUI, &_shield, &_upgradeInstruction, &_instructionBG, &_pickColorButton})
        Show(*part, false);
    // These parts shrink to zero in 0.1 s but stay active, unlike the group above.
    for (auto* part : {&_instructionUI, &_firstLevelInstructionUI, &_progressMap, &_unitUpgradeButton,
                       &_incomeUpgradeButton, &_settingButton})
        ScaleOut(TransformOf(*part));
    if (_currentLevelText)
        ScaleOut(&_currentLevelText->Owner().GetTransform());
}

} // namespace game
