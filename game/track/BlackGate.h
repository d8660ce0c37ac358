#pragma once
// A music gate that also turns the level to the horror theme: every time the crowd's main body
// enters it (busy or not) the play session goes horror and "HorrorTheme" is broadcast.

#include "game/track/MusicGate.h"

namespace game {

class BlackGate : public MusicGate {
public:
    static constexpr const char* HORROR_THEME = "HorrorTheme";
    static constexpr const char* FINISH_STEP = "Finish";

    void OnEnterTheGate(IPlayerCrowd& character) override;
};

} // namespace game
