/*
 * Reads the wall clock once, so the unix time and the seconds since main describe the same
 * instant.
 */
#include "app/StartupClock.h"

namespace app {

void StartupClock::ReportHomeScreen(long long frame, std::chrono::system_clock::time_point mainStarted,
                                    std::FILE* out) {
    using std::chrono::microseconds;
    const auto now = std::chrono::system_clock::now();
    const long long micros = std::chrono::duration_cast<microseconds>(now.time_since_epoch()).count();
    const double sinceMain = std::chrono::duration<double>(now - mainStarted).count();
    // Six padded digits keep the fraction right: 50000 microseconds past the second print as
    // .050000, not .50000.
    std::fprintf(out, "crowdrun: home screen interactive at frame %lld, unix time %lld.%06lld, %.3f s after main\n",
                 frame, micros / 1000000, micros % 1000000, sinceMain);
    std::fflush(out);
}

} // namespace app
