#pragma once
// Persistent counts of interstitials closed and rewarded ads completed, with milestone
// analytics events at fixed counts.

#include "engine/core/Component.h"

namespace game {

/// Lives on an object that survives scene changes. The counts are loaded from the settings
/// store ("inter_shown", "reward_shown"; missing = 0) when the object is created and stored
/// and committed at every change, so each milestone fires once in the life of the install.
class TrackingManager : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    /// The live manager, or null.
    static TrackingManager* Instance();

    /// +1 and stored; "InterClose" with `count`, then "Camp_InterClose_N" at 5, 10, 15, 20.
    void TrackNumberOfInterClosedAndLogToFirebase();
    /// +1 and stored; "RewardedComplete" with `count`, then "Camp_RewardedComplete_N" at 3, 6, 10, 20.
    void TrackNumberOfRewardShownAndLogToFirebase();

    int NumberOfInterShown() const { return _numberOfInterShown; }
    int NumberOfRewardShown() const { return _numberOfRewardShown; }

private:
    int _numberOfInterShown = 0;
    int _numberOfRewardShown = 0;
};

} // namespace game
