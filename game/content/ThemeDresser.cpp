/*
 * Makes the shared scenery art once and installs a callback that finds or adds the theme
 * controller on a level maker's object, then has it dress the finished level.
 */
#include "game/content/ThemeDresser.h"

#include "engine/core/GameObject.h"
#include "game/content/RoadArt.h"
#include "game/content/ThemeArt.h"
#include "game/content/ThemeSetUpController.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelTheme.h"

namespace game {

void RegisterThemeDresser(std::shared_ptr<RoadArt> roadArt) {
    auto art = std::make_shared<ThemeArt>();
    std::shared_ptr<engine::Material> road = roadArt ? roadArt->surfaceMaterial : nullptr;
    LevelTheme::SetDresser([art, road](LevelMaker& maker, int level) {
        auto* controller = maker.Owner().GetComponent<ThemeSetUpController>();
        if (controller == nullptr) {
            controller = maker.Owner().AddComponent<ThemeSetUpController>();
            // Init runs just when the controller is added; later levels on the same maker reuse
            // its art and road.
            controller->Init(art, road);
        }
        controller->SetUpTheme(level, maker.GetLevelLength());
    });
}

} // namespace game
