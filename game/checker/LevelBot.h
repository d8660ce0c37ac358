#pragma once
// A player stand-in for the level checker: it holds a finger on the screen of a running level
// and drags it as a player would, through the touch input the game reads, never by moving the
// crowd itself. The good bot reads the road ahead; the careless one just holds on.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class Runtime;
}

namespace game {

class Bridge;
class OpenableBridge;
class PlaySceneController;

enum class LevelBotStyle {
    Good,     ///< looks ahead: better gates, around holes and deadly parts, onto bridges and buttons
    Careless, ///< holds the finger still: the crowd runs down the middle of the road
};

/// Made once the level is built (after the gameplay scene's first frames) and stepped once
/// before every frame. Step puts the finger down on the first call, which starts the level.
/// It reads what a player sees: the crowd's count and place, the road's shape and the objects
/// on it (their kind, place and numbers, and where the moving bridges are now).
class LevelBot {
public:
    LevelBot(engine::Runtime& runtime, LevelBotStyle style);

    /// Seconds of look-ahead at the crowd's running speed, in world units.
    static constexpr float LOOK_AHEAD = 24.0f;
    /// The most a finger moves per frame, in world units of steering.
    static constexpr float MAX_STEER_PER_FRAME = 0.5f;

    /// Drags (or holds) the finger for the coming frame.
    void Step();
    /// Lifts the finger.
    void Release();
    /// Where the good bot wants the crowd now (road x); the careless bot always 0.
    float DesiredX() const { return _desiredX; }

private:
    // A stretch of road where some sideways band costs stickmen.
    struct Danger {
        float zFrom, zTo; // world z the band spans
        float xFrom, xTo; // world x of the band
        float share;      // share of the bodies inside the band that die
    };
    // Gates standing side by side at one z.
    struct GateRow {
        float z;
        struct Gate {
            float xFrom, xTo;
            bool multiply;
            float value;
        };
        std::vector<Gate> gates;
    };
    struct Button {
        float x, z;
        engine::Ref<OpenableBridge> bridge;
    };
    struct Gap {
        float zFrom, zTo;
        engine::Ref<Bridge> bridge; // sliding decks across it, if any
    };

    void Scan();
    float ChooseX(float crowdZ, float crowdX, int count) const;
    float CostAt(float x, float crowdZ, float crowdX, int count, float halfWidth) const;

    engine::Runtime& _runtime;
    LevelBotStyle _style;
    bool _scanned = false;
    bool _fingerDown = false;
    glm::vec2 _finger{0.0f};
    float _desiredX = 0.0f;
    std::vector<Danger> _dangers;
    std::vector<GateRow> _gateRows;
    std::vector<Button> _buttons;
    std::vector<Gap> _gaps;
};

} // namespace game
