#pragma once
// One break board of the boss ending's march on levels without a boss fight: it absorbs a
// number of stickmen, then breaks under the next one, who walks on.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
namespace ui {
class WorldText;
}
} // namespace engine

namespace game {

class IStickmanBody;

/// Laid out by the board row of the ending (board i absorbs 2^i). Its trigger sits on its own
/// object; only bodies of the player's crowd (PLAYER_LAYER) count.
class BreakBoardController : public engine::Component {
public:
    // --- Template values ----------------------------------------------------------------
    engine::Ref<engine::MeshRenderer> leftBoard;
    engine::Ref<engine::MeshRenderer> rightBoard;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::ui::WorldText> text;

    /// Stores the number to absorb and the index; the label shows `maxIndex - index`.
    void SetValue(int breakValue, int index, int maxIndex);
    void SetColor(const engine::Color& color);

    void OnTriggerEnter(engine::Collider& other) override;
    /// One living body walked in: it dies while the board still absorbs, else the board breaks.
    void Absorb(IStickmanBody& body);

    int GetBreakValue() const { return _breakValue; }
    int GetIndex() const { return _index; }
    bool IsBroken() const { return _isBroken; }

private:
    void Break();

    int _breakValue = 0;
    int _index = 0;
    bool _isBroken = false;
};

} // namespace game
