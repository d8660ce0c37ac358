#pragma once
// The home screen's map of the current three-level stage: done, current and coming levels, and
// the boss at the stage's end.

#include <array>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// Start reads the saved level n and marks the stage's three nodes (labels with two digits at
/// least: level 4 shows "04"): first level of a stage → current, next, next (labels n, n + 1);
/// second → finished, current, next (label n on the middle node); boss level → finished,
/// finished, current (no labels). The boss icon shows the `thumbnail` of the roster entry after
/// the current stage (the character its boss stands for; the crown stays when that picture is
/// missing), and `_themeIcon`, when set, the icon of the level's theme.
class ProgressMapBar : public engine::Component {
public:
    enum class Node { Current, Next, Finished };

    std::array<engine::Ref<engine::ui::Image>, 3> images;
    std::array<engine::Ref<engine::ui::Text>, 3> texts;
    engine::Ref<engine::ui::Image> _boss;
    engine::Ref<engine::ui::Image> _themeIcon;

    void Start() override { SetUp(); }
    void SetUp();
    Node NodeState(int node) const { return _states[static_cast<size_t>(node)]; }
    static engine::Color NodeColor(Node node);
    /// The icon picture path ("_themeIcon") of the theme `level` wears; empty when its theme
    /// resource names none.
    static std::string ThemeIconPath(int level);

private:
    std::array<Node, 3> _states{Node::Current, Node::Next, Node::Next};
};

} // namespace game
