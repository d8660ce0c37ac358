/*
 * Checks the argument parser, the help text and the data folder check by calling them directly,
 * without starting the game. The tests are independent of each other, and those built on a table
 * give each row fresh output variables, so nothing one row sets can make the next pass. Rows pair
 * an input with whether it must be accepted; where the parsed value matters too, it is read back
 * from the CommandLine afterwards.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/input/InputScriptText.h"

namespace {
// Parses `args` (the program's name first) as main() hands them over.
bool Parse(const std::vector<const char*>& args, app::CommandLine& cmd, std::string& error) {
    // The casts only fit the parser's parameter type; writing through them into a literal would be
    // undefined. No null pointer follows the last argument, so the parser has to go by the count.
    std::vector<char*> argv;
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cmd, error);
}
} // namespace

// The help lists every event an input script may hold and every key name it accepts.
TEST(CommandLine, HelpListsEveryInputScriptEventAndKey) {
    std::string usage = app::UsageText();
    // The expected lines are built from the engine's own table, so an event added there fails this
    // test until the help shows it with the same arguments.
    for (const engine::InputScriptForm& form : engine::InputScriptForms()) {
        std::string shown = std::string("<frame> ") + form.verb;
        // An event without arguments gets no trailing space, which the help would not have to
        // contain.
        if (*form.arguments != '\0')
            shown += std::string(" ") + form.arguments;
        EXPECT_NE(usage.find(shown), std::string::npos) << shown << " is missing from\n" << usage;
    }
    // Written out in full because the loops would also pass on an empty table; this fixes one
    // complete line.
    EXPECT_NE(usage.find("<frame> drag X0 Y0 X1 Y1 N"), std::string::npos) << usage;
    for (engine::InputKey key : engine::InputScriptKeys())
        EXPECT_NE(usage.find(std::string(" ") + engine::InputKeyName(key)), std::string::npos)
            << engine::InputKeyName(key);
    // The loop above is weak for one-letter names, since " A" also matches the start of any word
    // with a capital A. Here the names are matched together and in order.
    EXPECT_NE(usage.find("NAME: Back, A, B, W, S, R"), std::string::npos) << usage;
    for (const char* option : {"--help", "--headless", "--sound", "--frames", "--seconds", "--data-dir", "--seed", "--scene",
                               "--level", "--screenshot", "--input-script", "--soak"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLine, ScreenshotsNeedTheWindowModeAndSoundTheHeadlessOne) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
    };
    // Leaving out --headless selects the window mode. A screenshot is accepted there with a length
    // in seconds or in frames, and --sound on its own is refused because it needs --headless.
    const Case cases[] = {
        {{"crowdrun", "--screenshot", "a.png", "--seconds", "2"}, true},
        {{"crowdrun", "--screenshot", "a.png", "--frames", "5"}, true},
        {{"crowdrun", "--headless", "--screenshot", "a.png"}, false},
        {{"crowdrun", "--headless", "--sound", "--seconds", "2"}, true},
        {{"crowdrun", "--sound"}, false},
    };
    for (const Case& c : cases) {
        app::CommandLine cmd;
        std::string error;
        EXPECT_EQ(Parse(c.args, cmd, error), c.ok) << error;
    }
}

// The soak boots and plays by itself: it takes where to save, the seed and the profiles, and
// nothing that picks a start or plays instead of it.
TEST(CommandLine, TheSoakTakesNothingThatPlaysInsteadOfIt) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
    };
    const Case cases[] = {
        {{"crowdrun", "--soak", "3", "--data-dir", "d", "--seed", "4", "--ads-profile", "no-fill"}, true},
        {{"crowdrun", "--headless", "--soak", "3", "--services-profile", "offline"}, true},
        {{"crowdrun", "--soak", "3", "--input-script", "play.txt"}, false},
        {{"crowdrun", "--soak", "3", "--level", "5"}, false},
        {{"crowdrun", "--soak", "3", "--scene", "LevelEditor"}, false},
        {{"crowdrun", "--soak", "3", "--check-levels"}, false},
    };
    for (const Case& c : cases) {
        app::CommandLine cmd;
        std::string error;
        // Where --soak comes first, index 3 is the option tried beside it; the --headless row
        // shows its "3" instead. A new row needs at least four entries for this index to exist.
        EXPECT_EQ(Parse(c.args, cmd, error), c.ok) << c.args[3] << ": " << error;
        if (c.ok) {
            EXPECT_EQ(cmd.soak, 3);
        }
    }
}

// Numbers past what the run can hold are refused, never wrapped, clamped or read as "not given".
TEST(CommandLine, NumbersOutOfRangeAreRefused) {
    struct Case {
        const char* option;
        const char* value;
        bool ok;
    };
    // The rows sit on the edges of the types. 2147483647 is the largest 32-bit int and 2147483648
    // is one past it; 4294967295 would wrap to -1 if narrowed. 1e400 overflows a double, while
    // 1e300 fits in one and must still be refused. strtod would read "inf", "nan" and "0x10" as
    // numbers, so a parser built on it has to reject them itself. Zero is a valid count for
    // --frames but not for --soak.
    const Case cases[] = {
        {"--frames", "600", true},
        {"--frames", "0", true},
        {"--frames", "2147483647", true},
        {"--frames", "2147483648", false},
        {"--frames", "4294967295", false},
        {"--frames", "99999999999999", false},
        {"--frames", "-1", false},
        {"--frames", "+5", false},
        {"--frames", "5x", false},
        {"--seconds", "2.5", true},
        {"--seconds", "1e3", true},
        {"--seconds", "inf", false},
        {"--seconds", "nan", false},
        {"--seconds", "1e400", false},
        {"--seconds", "1e300", false},
        {"--seconds", "-1", false},
        {"--seconds", "0x10", false},
        {"--seed", "18446744073709551615", true},
        {"--seed", "18446744073709551616", false},
        {"--seed", "99999999999999999999999", false},
        {"--seed", "-3", false},
        {"--level", "5", true},
        {"--level", "55", true},
        {"--level", "-1", false},
        {"--level", "five", false},
        {"--level", "2147483648", false},
        {"--soak", "200", true},
        {"--soak", "0", false},
        {"--soak", "1000001", false},
        {"--soak", "-5", false},
    };
    for (const Case& c : cases) {
        app::CommandLine cmd;
        std::string error;
        EXPECT_EQ(Parse({"crowdrun", c.option, c.value}, cmd, error), c.ok) << c.option << " " << c.value << ": " << error;
        // The message must name the option, so that someone who passed several knows which one to
        // correct.
        if (!c.ok) {
            EXPECT_NE(error.find(c.option), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        }
    }
    // The table proves only acceptance, so two values are read back here. The largest seed, 2 to
    // the power 64 less 1, would come back changed had it passed through a double, which rounds it
    // up.
    app::CommandLine cmd;
    std::string error;
    std::vector<char*> argv = {const_cast<char*>("crowdrun"), const_cast<char*>("--seed"),
                               const_cast<char*>("18446744073709551615")};
    ASSERT_TRUE(app::ParseCommandLine(3, argv.data(), cmd, error));
    EXPECT_EQ(cmd.seed, 18446744073709551615ull) << "the seed is kept exactly";
    // A second CommandLine, so the level is read from a parse that never saw --seed.
    app::CommandLine level;
    std::vector<char*> levelArgs = {const_cast<char*>("crowdrun"), const_cast<char*>("--level"),
                                    const_cast<char*>("5")};
    ASSERT_TRUE(app::ParseCommandLine(3, levelArgs.data(), level, error));
    EXPECT_EQ(level.level, 5);
}

// A data folder the game cannot save in stops the run instead of saving somewhere else.
TEST(CommandLine, AnUnusableDataFolderIsRefused) {
    struct Case {
        std::string dir;
        bool ok;
    };
    // Two levels deep, with the parent removed first: accepting it means creating both folders,
    // which the is_directory check after the loop confirms.
    const std::string fresh = std::filesystem::temp_directory_path() / "crowdrun_datadir_check" / "sub";
    std::filesystem::remove_all(std::filesystem::path(fresh).parent_path());
    // /dev/null is a device, so neither it nor a path below it can be a folder. The 300-character
    // name is longer than the 255 bytes common Linux file systems allow, and /proc takes no new
    // folders, even from root.
    const Case cases[] = {
        {fresh, true},
        {"/dev/null", false},
        {"/dev/null/saves", false},
        {"/tmp/" + std::string(300, 'x'), false},
        {"/proc/self/no_such_folder", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(app::CheckDataDir(c.dir, error), c.ok) << c.dir << ": " << error;
        if (!c.ok) {
            // The refused path has to appear in the message, since the run stops there and the
            // user must see which folder was meant.
            EXPECT_NE(error.find(c.dir), std::string::npos) << error;
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(fresh));
    std::filesystem::remove_all(std::filesystem::path(fresh).parent_path());
}

TEST(CommandLine, UntilHomeIsAnOptionOfBothModesAndListedInTheHelp) {
    // Neither row gives --frames or --seconds, so the option must be accepted without a length for
    // the run.
    for (std::vector<const char*> args : {std::vector<const char*>{"crowdrun", "--until-home"},
                                          std::vector<const char*>{"crowdrun", "--headless", "--until-home"}}) {
        app::CommandLine cmd;
        std::string error;
        ASSERT_TRUE(Parse(args, cmd, error)) << error;
        EXPECT_TRUE(cmd.untilHome);
    }
    EXPECT_NE(app::UsageText().find("--until-home"), std::string::npos);
}
