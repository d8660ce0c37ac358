#pragma once
// The testers' debug-mode switch, its change callbacks and the current stage's details for
// diagnostics.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/diagnostics/DebugModeFlag.h"

namespace game {

/// The switch and its callbacks are per runtime (static entry points over the current
/// runtime's state) and never saved: every launch starts with debug mode off. The component
/// is optional: the first one created becomes `instance`, later ones destroy their object;
/// each is moved to the root of its scene and kept across scene changes. Main thread only.
class DebugManager : public engine::Component {
public:
    /// Created: become the instance or remove this duplicate; survive scene changes.
    void Awake() override;

    static DebugManager* instance();
    static bool DebugModeActive();
    /// Stores the value, then calls every registered callback with it, even when unchanged.
    static void SetDebugModeActive(bool active);
    /// A development build with the switch on.
    static bool IsDebugMode();
    /// Whether this build counts as a development build (the device layer's answer; false
    /// with no device).
    static bool IsDevelopmentBuild();
    static bool CheckDebugFlag(DebugModeFlag flag);
    /// "<CurrentStageName>-<currentSeed>".
    static std::string LogCurrentGameDetail();

    /// Registers a change callback; returns an id for RemoveDebugModeListener.
    static int AddDebugModeListener(std::function<void(bool)> callback);
    static void RemoveDebugModeListener(int id);

    static std::string& CurrentStageName();
    static int& currentSeed();

private:
    struct State : Singleton<State> {
        engine::Ref<DebugManager> instance;
        bool debugModeActive = false;
        std::vector<std::pair<int, std::function<void(bool)>>> onDebugModeChange;
        int nextId = 1;
        std::string currentStageName;
        int currentSeed = 0;
    };
};

} // namespace game
