#pragma once
// The window loop: an SDL2 window, the OpenGL renderer, real time paced to the target rate.

#include "app/CommandLine.h"

namespace app {

/// Exit code when the window mode cannot start (no display, no OpenGL 3.3).
constexpr int EXIT_NO_WINDOW = 2;
/// Exit code when the screenshot asked for was not saved (one logged line says why).
constexpr int EXIT_NO_SCREENSHOT = 1;

/// Opens the window, boots the game and runs until the window closes or the frame / second
/// limit is reached; with --screenshot the last frame is saved as a PNG, whichever limit ended
/// the run. Returns the exit code.
int RunWindow(const CommandLine& cmd);

} // namespace app
