#pragma once
// A moment on the device's local calendar and clock, as the daily log names and stamps it.

#include <functional>

namespace game {

/// Local wall-clock time, not converted to universal time.
struct LocalDateTime {
    int year = 1970;
    int month = 1; ///< 1-12
    int day = 1;   ///< 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;

    /// Now, from the system clock and the device's time zone (localtime_r).
    static LocalDateTime Now();
    bool operator==(const LocalDateTime&) const = default;
};

/// Where the logger reads the time; tests step it over midnight.
using LocalClock = std::function<LocalDateTime()>;

} // namespace game
