#pragma once
// Reads a scripted input timeline from text, so a designer or a tool can replay a session.

#include <span>
#include <string>
#include <string_view>

#include "engine/input/InputKey.h"
#include "engine/input/InputScript.h"

namespace engine {

/// One event form of a script line: `<frame> <verb> <arguments>`. The parser reads lines by
/// these entries, and help texts list them, so the two cannot disagree.
struct InputScriptForm {
    const char* verb;      ///< "down", "move", "up", "drag" or "key"
    const char* arguments; ///< what follows the verb, e.g. "X Y"; empty when nothing does
    const char* meaning;   ///< a few words for help texts
};

/// Bounds of a script, so a hostile or mistaken file (an endless device, a drag of a billion
/// frames) is refused with a sentence instead of exhausting memory or overflowing a frame count.
constexpr size_t INPUT_SCRIPT_MAX_BYTES = 4u << 20;     ///< 4 MiB of text
constexpr long long INPUT_SCRIPT_MAX_FRAME = 10'000'000; ///< about 46 hours at 60 frames a second
constexpr long long INPUT_SCRIPT_MAX_DRAG_FRAMES = 100'000;
constexpr size_t INPUT_SCRIPT_MAX_EVENTS = 1'000'000;

/// Every event form ParseInputScript accepts, in the order help texts list them.
std::span<const InputScriptForm> InputScriptForms();
/// The keys a `key` line may name, by InputKeyName.
std::span<const InputKey> InputScriptKeys();

/// One event per line, `#` starts a comment. Frames count from 1 (the first frame); pixels
/// have their origin at the bottom-left of the 540x960 (or current) screen. One finger:
///     <frame> down <x> <y>
///     <frame> move <x> <y>
///     <frame> up
///     <frame> drag <x0> <y0> <x1> <y1> <frames>   (down, one move per frame, up)
///     <frame> key <name>                          (one of InputScriptKeys, pressed for one frame)
/// Frames run from 1 to INPUT_SCRIPT_MAX_FRAME (a drag's last frame too), coordinates are finite,
/// and the text and the events it makes stay within the bounds above.
/// On the first bad line returns false with "line N: why" in `error`; `out` then holds the
/// lines before it.
bool ParseInputScript(std::string_view text, InputScript& out, std::string& error);

} // namespace engine
