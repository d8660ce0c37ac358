#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/InputScriptFile.h"
#include "engine/core/Runtime.h"

// Files that are not a script the game can hold are refused with one line naming the file and
// why, instead of an uncaught exception or memory growing until the process dies.
TEST(InputScriptFile, UnusableFilesAreRefusedWithOneLine) {
    struct Case {
        std::string path;
        const char* fragment;
    };
    const Case cases[] = {
        {std::filesystem::temp_directory_path().string(), "it is a folder"},
        {"/dev/zero", "larger than"},
        {"/dev/urandom", "larger than"},
    };
    for (const Case& c : cases) {
        engine::Runtime rt;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(app::LoadInputScriptFile(c.path, rt)) << c.path;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("'" + c.path + "'"), std::string::npos) << err;
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
}
