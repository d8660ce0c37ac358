#pragma once
// Shows its object only in debug mode, or only in development builds.

#include "engine/core/Component.h"

namespace game {

class DebugSwitchActive : public engine::Component {
public:
    /// There is no member 1: scenes authored with it are reported when built.
    enum class Modes { ShowOnlyInDebugMode = 0, ShowInDebugBuild = 2 };

    Modes mode = Modes::ShowOnlyInDebugMode;
    /// Follow later changes of the debug-mode switch.
    bool listenToDebugModeChange = false;

    /// Created: registers for the switch's changes when asked, then applies CheckCanShow.
    void Awake() override;
    void OnDestroy() override;
    /// Whether the object should be visible now (a development build for ShowInDebugBuild,
    /// else DebugManager::IsDebugMode()); sets its object (in)active accordingly.
    bool CheckCanShow();

private:
    int _listener = 0;
};

} // namespace game
