#pragma once
// The seam between the boss's behaviour and the animator that poses his figure.

#include <functional>

#include "game/enemies/BossState.h"

namespace game {

/// Implemented by the component on the boss's model that poses his limbs. The attack clip
/// calls its swing hooks at its key moments: the blade starts down, it lands, it is back up.
class IBossAnimator {
public:
    virtual ~IBossAnimator() = default;

    /// Asks for `state`. A looping state already playing keeps its place. During the attack, a
    /// Hit plays at once unless the stroke is coming down (then it waits for the stroke's end)
    /// or he already flinched since the last stroke; other states wait for the swing's end, so
    /// every swing lands and is made safe again. Hit hands back to the state it interrupted.
    /// Die is taken at once and nothing follows it.
    virtual void Play(BossState state) = 0;
    /// The state whose clip is on screen (a queued request does not count until it starts).
    virtual BossState CurrentState() const = 0;
    /// Seconds the current clip has played.
    virtual float StateSeconds() const = 0;

    /// Called by the attack clip: when the blade starts coming down, at its impact on the road,
    /// and when the swing is over.
    std::function<void()> onSwingStart;
    std::function<void()> onSwingImpact;
    std::function<void()> onSwingEnd;
};

} // namespace game
