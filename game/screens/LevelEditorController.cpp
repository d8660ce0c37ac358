/*
 * Runs the level viewer's screen: activation picks a level, shows its number and has the level
 * maker build it, while the keypad edits only the text of the number field. Load and Play parse
 * that text and leave through the scene manager with the number as data, so Load comes back to
 * OnActive with the new level. The three ways out share _leaving, and the first one taken blocks
 * the others.
 */
#include "game/screens/LevelEditorController.h"

#include <charconv>
#include <cstdio>

#include "engine/log/Log.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/Manager.h"

namespace game {

// Accepts only text that is a whole number from end to end. "12a" stops at the letter and is
// refused, as are a negative number and one too large for 32 bits; "007" gives 7.
std::optional<int32_t> LevelEditorController::ParseLevel(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0)
        return std::nullopt;
    return value;
}

void LevelEditorController::Bind() {
    // Activation can run more than once on the same controller, and binding again would make one
    // click act twice.
    if (_bound)
        return;
    _bound = true;
    engine::Ref<LevelEditorController> self(this);
    if (engine::ui::Button* load = _loadButton.Get())
        load->onClick.AddListener([self] {
            if (LevelEditorController* me = self.Get())
                me->OnLoadButtonClick();
        });
    if (engine::ui::Button* play = _playButton.Get())
        play->onClick.AddListener([self] {
            if (LevelEditorController* me = self.Get())
                me->OnPlayButtonClick();
        });
}

void LevelEditorController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    Bind();
    _currentLevel = SaveManager::PlayerProgressData().UnlockedLevel;
    if (data.has_value()) {
        // The pointer form of any_cast gives null for another type instead of throwing, and the
        // match is exact: a level boxed as some other integer type is logged as an error and the
        // saved level stays.
        if (const int32_t* level = std::any_cast<int32_t>(&data))
            _currentLevel = *level;
        else
            engine::Log::Error(std::string("LevelEditor: activation data must be a level number, not ") +
                               data.type().name());
    }
    // The field is filled before the level maker is looked up, so the number shows even when
    // nothing can be built.
    SetFieldText(std::to_string(_currentLevel));
    LevelMaker* maker = _levelMaker.Get();
    if (maker == nullptr) {
        engine::Log::Error("LevelEditor: the scene has no level maker");
        return;
    }
    maker->SetUp(_currentLevel);
    if (engine::ui::Text* info = _levelInfoText.Get()) {
        char line[160];
        // snprintf cuts the line to the buffer, so long numbers cannot run past its 160
        // characters.
        std::snprintf(line, sizeof line, "Level %d (stage data %d): length %.0f, %zu segments, %zu objects",
                      _currentLevel, maker->GetBuiltStageID(), maker->GetLevelLength(),
                      maker->GetSegmentControllers().size(), maker->GetStageObjects().size());
        info->SetText(line);
    }
}

std::string LevelEditorController::FieldText() const {
    engine::ui::Text* field = _levelInputField.Get();
    return field != nullptr ? field->text : std::string();
}

void LevelEditorController::SetFieldText(const std::string& text) {
    if (engine::ui::Text* field = _levelInputField.Get())
        field->SetText(text);
}

void LevelEditorController::TypeDigit(int digit) {
    if (digit < 0 || digit > 9)
        return;
    std::string text = FieldText();
    // A lone 0 is dropped before the length check, so typing 5 after it gives "5" and not "05".
    if (text == "0")
        text.clear();
    if (text.size() >= MAX_DIGITS)
        return;
    SetFieldText(text + static_cast<char>('0' + digit));
}

void LevelEditorController::DeleteDigit() {
    std::string text = FieldText();
    // pop_back on an empty string is undefined, so deleting from an empty field leaves it empty.
    if (!text.empty())
        text.pop_back();
    SetFieldText(text);
}

void LevelEditorController::OnLoadButtonClick() {
    std::optional<int32_t> level = ParseLevel(FieldText());
    if (!level || _leaving)
        return;
    // Set before the load is requested, so a second tap during the screen change cannot ask for
    // another one.
    _leaving = true;
    _currentLevel = *level;
    // The level travels as an int32_t, the exact type OnActive looks for.
    Manager::Load(LEVELEDITOR_SCENE_NAME, *level);
}

void LevelEditorController::OnPlayButtonClick() {
    std::optional<int32_t> level = ParseLevel(FieldText());
    if (!level || _leaving)
        return;
    _leaving = true;
    _currentLevel = *level;
    Manager::Load(GAMEPLAY_SCENE_NAME, *level);
}

void LevelEditorController::OnKeyBack() {
    // Back does nothing once Load or Play has been accepted.
    if (_leaving)
        return;
    _leaving = true;
    GameSceneManager::LoadGamePlayScene();
}

} // namespace game
