#pragma once
// A flash over the whole screen for the switch to the horror theme.

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}

namespace game {

/// Scene action lists (such as ChangeTheme's) call Play: `image` shows and fades out over 2 s
/// (then its object is deactivated), `image1` punches its scale by 1.2 over 0.2 s and fades out
/// over 2 s. Both images are full-screen and set by the scene builder.
class GlitchAnimate : public engine::Component {
public:
    engine::ui::Image* image = nullptr;
    engine::ui::Image* image1 = nullptr;

    void Play();
};

} // namespace game
