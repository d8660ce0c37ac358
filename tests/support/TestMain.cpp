// Test entry point: quiet engine log (tests capture it with LogCapture) and the null audio
// device, so suites run the same on a desk and on CI.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/log/Log.h"

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (std::getenv("CROWDRUN_TEST_LOG") == nullptr)
        engine::Log::SetEcho(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
