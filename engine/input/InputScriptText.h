#pragma once
// Reads a scripted input timeline from text, so a designer or a tool can replay a session.

#include <string>
#include <string_view>

#include "engine/input/InputScript.h"

namespace engine {

/// One event per line, `#` starts a comment. Frames count from 1 (the first frame); pixels
/// have their origin at the bottom-left of the 540x960 (or current) screen. One finger:
///     <frame> down <x> <y>
///     <frame> move <x> <y>
///     <frame> up
///     <frame> drag <x0> <y0> <x1> <y1> <frames>   (down, one move per frame, up)
///     <frame> key <Back|A|B|W|S|R>                (pressed for one frame)
/// On the first bad line returns false with "line N: why" in `error`; `out` then holds the
/// lines before it.
bool ParseInputScript(std::string_view text, InputScript& out, std::string& error);

} // namespace engine
