/*
 * Draws the stage map from the saved level: three nodes with their labels, the boss picture and
 * the theme icon. SetUp reduces the level to its place within the stage, picks node states and
 * labels from that, and then applies them to whichever widgets are set. Each widget reference may
 * be empty and is then skipped. The theme icon's path comes from the JSON resource of the level's
 * theme.
 */
#include "game/screens/ProgressMapBar.h"

#include <cstdio>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/core/GameConstants.h"
#include "game/level/LevelTheme.h"
#include "game/progression/GamePictures.h"
#include "game/progression/SaveManager.h"
#include "game/screens/CharacterPictures.h"
#include "game/screens/HomeScreenArt.h"

namespace game {

namespace {
std::string TwoDigits(int level) {
    // Sixteen characters hold any 32-bit int with its sign and terminator; levels from 100 on
    // simply print wider.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", level);
    return text;
}
} // namespace

engine::Color ProgressMapBar::NodeColor(Node node) {
    switch (node) {
    case Node::Current: return HomeScreenArt::NODE_CURRENT;
    case Node::Finished: return HomeScreenArt::NODE_FINISHED;
    default: return HomeScreenArt::NODE_NEXT;
    }
}

void ProgressMapBar::SetUp() {
    const int n = SaveManager::PlayerProgressData().UnlockedLevel;
    // The fallback of 3 keeps the modulo below from dividing by zero when the constant is not
    // positive.
    const int perStage = GameConstants::LEVELS_PER_BOSS() > 0 ? GameConstants::LEVELS_PER_BOSS() : 3;
    // Levels below 1 (a damaged save) read as the stage's first level.
    const int place = n >= 1 ? (n - 1) % perStage : 0;
    std::array<std::string, 3> labels{"", "", ""};
    // With three levels per stage, level 4 gives (4 - 1) % 3 = 0 and the labels 04 and 05, level 5
    // gives place 1 and the label 05, and level 6 gives place 2, the boss level.
    if (place == 0) {
        _states = {Node::Current, Node::Next, Node::Next};
        labels = {TwoDigits(n), TwoDigits(n + 1), ""};
    } else if (place == 1) {
        _states = {Node::Finished, Node::Current, Node::Next};
        labels = {"", TwoDigits(n), ""};
    } else {
        _states = {Node::Finished, Node::Finished, Node::Current};
    }
    for (size_t i = 0; i < 3; ++i) {
        if (engine::ui::Image* image = images[i].Get())
            image->SetColor(NodeColor(_states[i]));
        if (engine::ui::Text* text = texts[i].Get()) {
            text->SetText(labels[i]);
            // An empty label hides its text object; a later SetUp can show it again.
            text->Owner().SetActive(!labels[i].empty());
        }
    }
    if (engine::ui::Image* boss = _boss.Get()) {
        const engine::ui::Sprite thumbnail =
            CharacterPictures::ThumbnailOfStage(SaveManager::PlayerProgressData().GetCurrentStage() + 1);
        // A silhouette means there is no real thumbnail, so the sprite, tint and size the boss
        // image already has are kept.
        if (!CharacterPictures::IsSilhouette(thumbnail)) {
            boss->sprite = thumbnail;
            boss->color = engine::Color::White();
            // Has to follow the sprite assignment, since the native size is taken from the sprite.
            boss->SetNativeSize();
        }
    }
    if (engine::ui::Image* icon = _themeIcon.Get()) {
        const std::string path = ThemeIconPath(n);
        std::shared_ptr<const engine::Image> picture = GamePictures::Load(path);
        // A theme without an icon shows none; a named icon that cannot be drawn (logged once)
        // shows the missing-picture checker, so the gap is seen.
        icon->Owner().SetActive(!path.empty());
        if (!path.empty())
            icon->sprite = engine::ui::Sprite::FromImage(
                picture ? std::move(picture) : std::shared_ptr<const engine::Image>(engine::Image::MissingPlaceholder()),
                path);
    }
}

std::string ProgressMapBar::ThemeIconPath(int level) {
    const std::string path = GameConstants::THEME_DATA_PATH + std::to_string(LevelTheme::ThemeIndex(level));
    engine::Runtime* runtime = engine::Runtime::Current();
    // No runtime, an unloadable resource or JSON that is not an object all end in an empty path,
    // which SetUp takes as no icon.
    std::optional<nlohmann::json> theme = runtime != nullptr ? runtime->GetResources().LoadJson(path) : std::nullopt;
    if (!theme.has_value() || !theme->is_object())
        return {};
    // A value that is not a string counts as missing, because get<std::string> would throw on it.
    auto icon = theme->find("_themeIcon");
    return icon != theme->end() && icon->is_string() ? icon->get<std::string>() : std::string();
}

} // namespace game
