#include "game/diagnostics/DebugSwitchActive.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "game/diagnostics/DebugManager.h"

namespace game {

void DebugSwitchActive::Awake() {
    if (mode != Modes::ShowOnlyInDebugMode && mode != Modes::ShowInDebugBuild)
        engine::Log::Error("Field [mode] of " + Owner().Name() + " has invalid value [" +
                           std::to_string(static_cast<int>(mode)) + "]");
    if (listenToDebugModeChange)
        _listener = DebugManager::AddDebugModeListener([self = engine::Ref<DebugSwitchActive>(this)](bool) {
            if (DebugSwitchActive* me = self.Get())
                me->CheckCanShow();
        });
    CheckCanShow();
}

void DebugSwitchActive::OnDestroy() {
    if (_listener != 0)
        DebugManager::RemoveDebugModeListener(_listener);
    _listener = 0;
}

bool DebugSwitchActive::CheckCanShow() {
    const bool show = mode == Modes::ShowInDebugBuild ? DebugManager::IsDevelopmentBuild() : DebugManager::IsDebugMode();
    Owner().SetActive(show);
    return show;
}

} // namespace game
