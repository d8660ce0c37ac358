#pragma once
// The boss's health bar, standing over his head: a fill that shrinks from the right as the
// share of health left falls, with a little punch when it changes.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

/// On the bar's root. `_mainBar` is the fill: a child whose origin is the bar's left end, so
/// its local x scale is the share shown. Full when it first becomes active.
class HPBarVisual : public engine::Component {
public:
    static constexpr float PUNCH = 0.1f;
    static constexpr float SECONDS = 0.2f;

    // Set by the template.
    engine::Ref<engine::GameObject> _mainBar;

    void Start() override;

    /// Shows `percent` (0 empty, 1 full; clamped). Without animation at once; with it the
    /// bar's scale punches by 0.1 and the fill slides from the share shown to `percent`, each
    /// over 0.2 s.
    void SetBar(float percent, bool useAnim);

    float GetCurrentPercent() const { return _currentPercent; }
    /// The fill's share as drawn now.
    float GetShownFill() const;

private:
    void SetFill(float fill);

    float _currentPercent = 1.0f;
};

} // namespace game
