#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/input/InputScriptText.h"

// The help lists every event an input script may hold and every key name it accepts.
TEST(CommandLine, HelpListsEveryInputScriptEventAndKey) {
    std::string usage = app::UsageText();
    for (const engine::InputScriptForm& form : engine::InputScriptForms()) {
        std::string shown = std::string("<frame> ") + form.verb;
        if (*form.arguments != '\0')
            shown += std::string(" ") + form.arguments;
        EXPECT_NE(usage.find(shown), std::string::npos) << shown << " is missing from\n" << usage;
    }
    EXPECT_NE(usage.find("<frame> drag X0 Y0 X1 Y1 N"), std::string::npos) << usage;
    for (engine::InputKey key : engine::InputScriptKeys())
        EXPECT_NE(usage.find(std::string(" ") + engine::InputKeyName(key)), std::string::npos)
            << engine::InputKeyName(key);
    EXPECT_NE(usage.find("NAME: Back, A, B, W, S, R"), std::string::npos) << usage;
    for (const char* option : {"--help", "--headless", "--frames", "--seconds", "--data-dir", "--seed", "--scene",
                               "--screenshot", "--input-script"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLine, ScreenshotsNeedTheWindowMode) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
    };
    const Case cases[] = {
        {{"crowdrun", "--screenshot", "a.png", "--seconds", "2"}, true},
        {{"crowdrun", "--screenshot", "a.png", "--frames", "5"}, true},
        {{"crowdrun", "--headless", "--screenshot", "a.png"}, false},
    };
    for (const Case& c : cases) {
        app::CommandLine cmd;
        std::string error;
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cmd, error), c.ok) << error;
    }
}
