#pragma once
// The headless loop: no window, a virtual clock, a fixed number of frames or seconds.

#include "app/CommandLine.h"

namespace app {

/// Boots the game's first scene and runs it on the virtual clock; returns the exit code.
int RunHeadless(const CommandLine& cmd);

} // namespace app
