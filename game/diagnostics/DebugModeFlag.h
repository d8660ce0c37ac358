#pragma once
// In which builds and modes a diagnostic is enabled: combinable bits over the build kind and
// the testers' debug-mode switch.

#include <cstdint>

namespace game {

/// `Always` is `Release | DevBuild`. `DebugMode_DevBuild` is the one value that is not read
/// as its bits: it means a development build AND the switch on (see DebugManager).
enum class DebugModeFlag : int32_t {
    NotSet = 0,
    Release = 1,
    DevBuild = 2,
    Always = 3,
    DebugMode = 4,
    DebugMode_DevBuild = 6,
};

constexpr DebugModeFlag operator|(DebugModeFlag a, DebugModeFlag b) {
    return static_cast<DebugModeFlag>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasBits(DebugModeFlag value, DebugModeFlag bits) {
    return (static_cast<int32_t>(value) & static_cast<int32_t>(bits)) == static_cast<int32_t>(bits);
}

/// The flag's rule on explicit inputs, so it can be checked without a runtime.
constexpr bool EvaluateDebugFlag(DebugModeFlag flag, bool developmentBuild, bool debugModeOn) {
    if (flag == DebugModeFlag::DebugMode_DevBuild)
        return developmentBuild && debugModeOn;
    bool enabled = false;
    if (HasBits(flag, DebugModeFlag::Release))
        enabled = !developmentBuild;
    if (HasBits(flag, DebugModeFlag::DevBuild))
        enabled = enabled || developmentBuild;
    if (HasBits(flag, DebugModeFlag::DebugMode))
        enabled = enabled || debugModeOn;
    return enabled;
}

} // namespace game
