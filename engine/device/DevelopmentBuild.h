#pragma once
// Whether this run counts as a development build (testers' tools, toasts, debug objects).

#include <string_view>

namespace engine {

/// The name of the environment switch: "1", "true", "yes" or "on" make any build a development
/// build, "0", "false", "no" or "off" make even a debug build behave as a release build.
inline constexpr const char* DEVELOPMENT_BUILD_VARIABLE = "CROWDRUN_DEVELOPMENT_BUILD";

/// The decision from its inputs: the command-line switch wins, then the environment value
/// (null when unset; an unrecognised value is ignored), then whether assertions are compiled
/// in (a debug build).
bool DecideDevelopmentBuild(bool commandLineSwitch, const char* environmentValue, bool debugBuild);

/// DecideDevelopmentBuild with this process's environment and build type.
bool DetectDevelopmentBuild(bool commandLineSwitch);

} // namespace engine
