#pragma once
// Which log messages the error logger writes to its file, and in which builds it writes them
// and shows them as toasts.

#include <cstdint>
#include <vector>

#include "game/diagnostics/DebugModeFlag.h"

namespace game {

/// The platform log's message types, numbered as the log-message event numbers them.
enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// "Error", "Assert", "Warning", "Log" or "Exception".
const char* LogTypeName(LogType type);

struct LogSetting {
    std::vector<LogType> logTypesIncluded{LogType::Error, LogType::Exception};
    /// Builds and modes in which messages are written to the day's file.
    DebugModeFlag logFlag = DebugModeFlag::Always;
    /// Builds and modes in which messages also pop up as toasts.
    DebugModeFlag showToastFlag = DebugModeFlag::DevBuild;

    bool Includes(LogType type) const;
};

} // namespace game
