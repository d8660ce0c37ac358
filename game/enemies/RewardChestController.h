#pragma once
// The chest at the top of the stair ending: it opens for a crowd that went over every stair.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

/// Set up by EndLevelStair when it builds the flight; opened by it at most once per level.
class RewardChestController : public engine::Component {
public:
    // --- Template values ----------------------------------------------------------------
    /// The hinged lid; it swings open on OpenChest.
    engine::Ref<engine::GameObject> _chestLid;
    engine::Ref<engine::GameObject> _chestOpenEffect;
    engine::Ref<engine::GameObject> _confetiChestEffect;

    /// Both effects hidden until the chest opens.
    void SetUpChest();
    void OpenChest();
    bool IsOpen() const { return _isOpen; }

    /// Degrees the lid turns about its hinge (on the back edge, the lid lying towards -z) when
    /// it opens: a positive turn about x lifts the lid's front up and over the hinge.
    static constexpr float LID_OPEN_DEGREES = 110.0f;
    static constexpr float LID_OPEN_SECONDS = 0.4f;

private:
    bool _isOpen = false;
};

} // namespace game
