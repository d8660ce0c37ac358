// Test entry point: quiet engine log (tests capture it with LogCapture) and the null audio
// device, so suites run the same on a desk and on CI.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/log/Log.h"

// Sanitizer builds name their third-party suppressions (tests/sanitizers/) here as well as in
// the test presets, so a test program run by hand or by a plain ctest reads them too. Options
// in the environment are read after these and win.
#ifdef CROWDRUN_TSAN_SUPPRESSIONS
extern "C" const char* __tsan_default_options() {
    return "suppressions=" CROWDRUN_TSAN_SUPPRESSIONS;
}
#endif
#ifdef CROWDRUN_LSAN_SUPPRESSIONS
extern "C" const char* __lsan_default_options() {
    return "suppressions=" CROWDRUN_LSAN_SUPPRESSIONS;
}
#endif

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (std::getenv("CROWDRUN_TEST_LOG") == nullptr)
        engine::Log::SetEcho(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
