#pragma once
// Start-up timing for `--until-home`: when the home screen first takes touches.

#include <chrono>
#include <cstdio>

namespace app {

/// Prints "crowdrun: home screen interactive at frame N, unix time T" (T with microseconds,
/// so a launcher that noted its own clock before starting the process can take the
/// difference: scripts/coldstart) and the seconds since `mainStarted`.
class StartupClock {
public:
    static void ReportHomeScreen(long long frame, std::chrono::system_clock::time_point mainStarted,
                                 std::FILE* out = stdout);
};

} // namespace app
