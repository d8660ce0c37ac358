#pragma once
// Whether this run counts as a development build (testers' tools, toasts, debug objects).

#include <string_view>

namespace engine {

/// The decision from its inputs: the command-line switch wins, then the environment value
/// (null when unset; an unrecognised value is ignored), then whether assertions are compiled
/// in (a debug build).
bool DecideDevelopmentBuild(bool commandLineSwitch, const char* environmentValue, bool debugBuild);

/// DecideDevelopmentBuild with this process's build type and the value of the environment
/// switch the game names (`environmentVariable`; null or empty: no switch): "1", "true", "yes"
/// or "on" make any build a development build, "0", "false", "no" or "off" make even a debug
/// build behave as a release build.
bool DetectDevelopmentBuild(bool commandLineSwitch, const char* environmentVariable);

} // namespace engine
