/*
 * Names the message types and tests a type against the configured list by linear search, so an
 * empty list includes nothing.
 */
#include "game/diagnostics/LogSetting.h"

#include <algorithm>

namespace game {

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    // Reached only by a value outside the enumerators.
    return "Log";
}

bool LogSetting::Includes(LogType type) const {
    return std::find(logTypesIncluded.begin(), logTypesIncluded.end(), type) != logTypesIncluded.end();
}

} // namespace game
