#pragma once
// Loads the command line's scripted input timeline into the touch input service.

#include <string>

namespace engine {
class Runtime;
}

namespace app {

/// Reads `path` and queues its events on the runtime's touch input service. An empty path
/// does nothing. False, with the reason printed, when the file cannot be read or a line is bad.
bool LoadInputScriptFile(const std::string& path, engine::Runtime& runtime);

} // namespace app
