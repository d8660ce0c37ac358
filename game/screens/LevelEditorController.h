#pragma once
// The level viewer "LevelEditor": builds any level by number for a designer to look at, and
// starts it in the gameplay scene.

#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/LevelMaker.h"
#include "game/scenes/Controller.h"

namespace game {

/// OnActive takes the level from its data (a boxed int; none: the saved level), shows it in
/// the number field and builds it with the level maker; no crowd runs. The keypad edits the
/// field; Load rebuilds the viewer on the field's level, Play opens "GamePlayScene" on it
/// exactly as typed (no level loop). An empty field ignores both. The back key returns to the
/// game on the saved level.
class LevelEditorController : public Controller {
public:
    static constexpr const char* LEVELEDITOR_SCENE_NAME = "LevelEditor";
    static constexpr const char* GAMEPLAY_SCENE_NAME = "GamePlayScene";
    /// Digits the field takes.
    static constexpr size_t MAX_DIGITS = 4;

    engine::Ref<LevelMaker> _levelMaker;
    /// The number field's text.
    engine::Ref<engine::ui::Text> _levelInputField;
    /// One line about the level built.
    engine::Ref<engine::ui::Text> _levelInfoText;
    engine::Ref<engine::ui::Button> _loadButton;
    engine::Ref<engine::ui::Button> _playButton;

    std::string SceneName() const override { return LEVELEDITOR_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override;

    void OnLoadButtonClick();
    void OnPlayButtonClick();
    /// Keypad: appends a digit (up to MAX_DIGITS; a leading 0 is replaced).
    void TypeDigit(int digit);
    /// Keypad: removes the last digit.
    void DeleteDigit();

    int32_t CurrentLevel() const { return _currentLevel; }
    std::string FieldText() const;
    /// The field's level: nothing for an empty field or one that is not a whole number.
    static std::optional<int32_t> ParseLevel(const std::string& text);

private:
    void SetFieldText(const std::string& text);
    void Bind();
    int32_t _currentLevel = 0;
    bool _bound = false;
    bool _leaving = false;
};

} // namespace game
