// Any bytes as an input script: the parser either accepts them or names a line, and never
// crashes, overflows or allocates without bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"
#include "engine/input/InputScriptText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::InputScript script;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!engine::ParseInputScript(text, script, error) && error.empty())
        __builtin_trap(); // a refusal always says why
    if (script.PendingCount() > engine::INPUT_SCRIPT_MAX_EVENTS)
        __builtin_trap();
    return 0;
}
