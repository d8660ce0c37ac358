#include "app/InputScriptFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/input/InputScriptText.h"
#include "engine/input/TouchInput.h"
#include "engine/core/Runtime.h"

namespace app {

bool LoadInputScriptFile(const std::string& path, engine::Runtime& runtime) {
    if (path.empty())
        return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "crowdrun: cannot read the input script '%s'\n", path.c_str());
        return false;
    }
    std::string text{std::istreambuf_iterator<char>(in), {}};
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
