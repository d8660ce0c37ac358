#pragma once
// Appends chosen log messages to the day's log file in the data folder and, in development
// builds, pops them up as toasts.

#include <optional>
#include <string>
#include <vector>

#include "game/diagnostics/LocalDateTime.h"
#include "game/diagnostics/LogSetting.h"

namespace game {

/// Static entry points over the current runtime's logger (an ErrorLoggerSystem added by
/// Initialize). Inactive until Initialize: then, when the setting's logFlag holds, every log
/// message of an included type is written to the day's file (DailyLogFile: capped, a week
/// kept, secrets redacted) followed by the debug line "Message logged to <path>"; when its
/// showToastFlag holds, each one is also shown as a toast for 5 s at the next frame. The
/// handlers go when the runtime does (the app quitting).
class ErrorLogger {
public:
    static constexpr float TOAST_SECONDS = 5.0f;

    /// Keeps `setting` (or the default one) and registers the handlers the flags allow. A
    /// second call replaces the setting and the handlers instead of adding a second set, so
    /// no message is ever written twice. `clock` replaces the device's local clock (tests).
    static void Initialize(std::optional<LogSetting> setting = std::nullopt, LocalClock clock = {});
    /// Writes `message` to the day's file as a plain entry, whatever types are included.
    static void LogToTextFile(const std::string& message);
    /// The included types of the current setting (empty before Initialize).
    static std::vector<LogType> LogTypesIncluded();
    static void SetLogTypesIncluded(std::vector<LogType> types);
    static bool IsInitialized();
};

} // namespace game
