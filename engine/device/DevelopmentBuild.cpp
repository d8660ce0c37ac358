/*
 * Settles one yes-or-no answer from a switch, an environment value and the build type.
 * DetectDevelopmentBuild gathers the inputs of this process, while DecideDevelopmentBuild depends
 * on its arguments alone, so each combination can be tried without touching the environment.
 */
#include "engine/device/DevelopmentBuild.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {

bool DecideDevelopmentBuild(bool commandLineSwitch, const char* environmentValue, bool debugBuild) {
    if (commandLineSwitch)
        return true;
    if (environmentValue != nullptr) {
        std::string v = environmentValue;
        // tolower is undefined for negative char values, hence the unsigned cast; "Yes" and "ON"
        // are recognised too.
        for (char& c : v)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (v == "1" || v == "true" || v == "yes" || v == "on")
            return true;
        if (v == "0" || v == "false" || v == "no" || v == "off")
            return false;
    }
    return debugBuild;
}

bool DetectDevelopmentBuild(bool commandLineSwitch, const char* environmentVariable) {
#ifdef NDEBUG
    constexpr bool DEBUG_BUILD = false;
#else
    constexpr bool DEBUG_BUILD = true;
#endif
    const char* value = environmentVariable != nullptr && *environmentVariable != '\0'
                            ? std::getenv(environmentVariable)
                            : nullptr;
    return DecideDevelopmentBuild(commandLineSwitch, value, DEBUG_BUILD);
}

} // namespace engine
