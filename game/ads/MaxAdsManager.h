#pragma once
// The network manager of the MAX mediation service: starts the service and carries the MAX
// format components.

#include "game/ads/AbstractNetworkAdsManager.h"

namespace game {

/// A persistent component, one per runtime, built from the template "MAX_AdsManager" (the
/// manager with its six format components) by Instance() when none is live.
class MaxAdsManager : public AbstractNetworkAdsManager {
public:
    static constexpr const char* TEMPLATE_PATH = "MAX_AdsManager";
    static constexpr const char* USER_ID = "USER_ID";

    static MaxAdsManager* Instance();
    void Awake() override;
    void OnDestroy() override;
    /// Starts the service; its "initialised" notification sets InitCompleted on the main thread.
    void Initialize() override;
    void OpenDebuggerMenu() override;
};

} // namespace game
