/*
 * Reads a script file whole, up to a size bound, and parses it into the script held by the
 * runtime's touch input system. That system must be installed in the runtime before a script is
 * loaded. Parsing comes last, so an unreadable or oversized file never reaches the script.
 */
#include "app/InputScriptFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <iterator>

#include "engine/input/InputScriptText.h"
#include "engine/input/TouchInput.h"
#include "engine/core/Runtime.h"

namespace app {

bool LoadInputScriptFile(const std::string& path, engine::Runtime& runtime) {
    if (path.empty())
        return true;
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fails only when read, so it is caught first
    // and gets its own message.
    if (std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "crowdrun: input script '%s', line 0: it is a folder, not a file\n", path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "crowdrun: cannot read the input script '%s'\n", path.c_str());
        return false;
    }
    // Read one byte past the bound, never more: an endless source (a device, a pipe) stops here.
    std::string text(engine::INPUT_SCRIPT_MAX_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case; only
    // badbit means a read error.
    if (in.bad()) {
        std::fprintf(stderr, "crowdrun: cannot read the input script '%s'\n", path.c_str());
        return false;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > engine::INPUT_SCRIPT_MAX_BYTES) {
        std::fprintf(stderr, "crowdrun: input script '%s', line 0: larger than %zu MiB\n", path.c_str(),
                     engine::INPUT_SCRIPT_MAX_BYTES >> 20);
        return false;
    }
    engine::TouchInput* touch = runtime.GetSystem<engine::TouchInput>();
    if (touch == nullptr) {
        std::fprintf(stderr, "crowdrun: no touch input service to replay '%s'\n", path.c_str());
        return false;
    }
    std::string error;
    if (!engine::ParseInputScript(text, touch->Script(), error)) {
        std::fprintf(stderr, "crowdrun: input script '%s', %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace app
