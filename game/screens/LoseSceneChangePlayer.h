#pragma once
// On the lose screen: shows the character of the stage the player is in.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game {

/// When it first becomes active, every image of `images` shows the `normalSprite` of the
/// roster entry of the current stage (the saved level's), or the drawn silhouette when that
/// picture is not in the assets.
class LoseSceneChangePlayer : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Image>> images;

    void OnEnable() override;

private:
    bool _applied = false;
};

} // namespace game
