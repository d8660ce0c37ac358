#pragma once
// Turns the camera's background to the horror colour when the level switches theme.

#include "engine/core/Color.h"
#include "game/core/CallbackDisposable.h"
#include "game/core/CallbackService.h"
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace game {

/// Start listens to "HorrorTheme"; the reaction sets `m_Camera`'s background to `_color`.
/// OnDestroy takes back its own listener only.
class ChangeThemeCamera : public engine::Component {
public:
    /// The horror theme's sky: a night purple, shared with the level's horror fog.
    static constexpr engine::Color HORROR_SKY{0.05f, 0.0f, 0.08f, 1.0f};

    engine::Camera* m_Camera = nullptr;
    engine::Color _color = HORROR_SKY;

    void Start() override;
    void OnDestroy() override;

private:
    void OnHorrorTheme(CallbackService& service);
    CallbackDisposable _horrorListener;
};

} // namespace game
