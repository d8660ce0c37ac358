#pragma once
// Runs the scene's own reactions (a glitch flash, swapped props) when the level turns horror.

#include "engine/core/Component.h"
#include "game/core/CallbackDisposable.h"
#include "game/core/CallbackService.h"
#include "game/core/EventData.h"

namespace game {

/// Start listens to "HorrorTheme"; the reaction invokes the actions of `changeThemeEvent`.
/// OnDestroy takes back its own listener only.
class ChangeTheme : public engine::Component {
public:
    EventData changeThemeEvent;

    void Start() override;
    void OnDestroy() override;

private:
    void OnHorrorTheme(CallbackService& service);
    CallbackDisposable _horrorListener;
};

} // namespace game
