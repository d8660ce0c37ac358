// The daily log file: its name per local day, the entry's exact form, rollover at midnight,
// the size cap, pruning after a week, redaction, and the logger's handlers on the log event.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "game/diagnostics/DailyLogFile.h"
#include "game/diagnostics/ErrorLogger.h"
#include "game/diagnostics/LogRedaction.h"

namespace fs = std::filesystem;

namespace {

// The build kind a test asks for, whatever kind of build the test program is: a test-only
// environment switch decides (a debug build counts as a development build by default).
inline constexpr const char* TEST_BUILD_VARIABLE = "CROWDRUN_TEST_DEVELOPMENT_BUILD";
// The variable outlives the test that set it, so a test that depends on the build kind asks for it
// anew before making its device.
void AskForBuild(engine::DeviceOptions& options, bool devBuild) {
    ::setenv(TEST_BUILD_VARIABLE, devBuild ? "1" : "0", 1);
    options.developmentBuild = devBuild;
    options.developmentBuildVariable = TEST_BUILD_VARIABLE;
}

using game::DailyLogFile;
using game::LocalDateTime;
using game::LogType;

// Binary mode keeps line ends as written. A file that cannot be opened reads as an empty string,
// so a check that some text is missing needs one beside it that other text is there.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id keeps test programs running side by side apart, and the folder is emptied first
// in case an earlier run with the same id left files behind.
fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("crowdrun_log_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(DailyLogFile, NamesTheFileByTheLocalDayAndWritesTheEntryInItsExactForm) {
    EXPECT_EQ(DailyLogFile::FileName({2024, 1, 31, 23, 59, 59}), "log_20240131.txt");
    // Each field is padded with zeros, so 7, 5, 9 becomes 07:05:09. The blank line at the end
    // separates one entry from the next.
    EXPECT_EQ(DailyLogFile::FormatEntry({2024, 1, 31, 7, 5, 9}, "Boom", LogType::Exception, "at Main()"),
              "2024-01-31 07:05:09Z: Boom\nLog type: Exception.\nStack trace:\nat Main()\n\n");
}

TEST(DailyLogFile, AMessageJustAfterLocalMidnightGoesToTheNextDaysFile) {
    fs::path dir = FreshFolder("midnight");
    LocalDateTime now{2024, 2, 28, 23, 59, 59};
    // The clock lambda holds now by reference, so assigning to now below moves the writer's time
    // without making a new writer.
    DailyLogFile file(dir, [&] { return now; });
    std::string error;
    ASSERT_TRUE(file.Write("before", LogType::Error, "", error));
    now = {2024, 2, 29, 0, 0, 1};
    ASSERT_TRUE(file.Write("after", LogType::Error, "", error));
    EXPECT_NE(Read(dir / "log_20240228.txt").find("before"), std::string::npos);
    EXPECT_EQ(Read(dir / "log_20240228.txt").find("after"), std::string::npos);
    EXPECT_NE(Read(dir / "log_20240229.txt").find("2024-02-29 00:00:01Z: after"), std::string::npos);
    fs::remove_all(dir);
}

TEST(DailyLogFile, StopsAtItsDailyCapWithOneLineSayingSoAndStartsAfreshNextDay) {
    fs::path dir = FreshFolder("cap");
    LocalDateTime now{2024, 3, 1, 10, 0, 0};
    DailyLogFile file(dir, [&] { return now; }, 1000);
    std::string error;
    // An entry here takes about 70 bytes, so fifty would need some 3,500 against a cap of 1000.
    // Write still returns true for the messages it drops: reaching the cap is not an error.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(file.Write("message number " + std::to_string(i), LogType::Error, "", error));
    const std::string day = Read(dir / "log_20240301.txt");
    // The closing line comes on top of the cap, so the file may go over it by that line's length.
    EXPECT_LE(day.size(), 1000u + std::string(DailyLogFile::CAP_REACHED_LINE).size());
    size_t capLines = 0;
    for (size_t at = day.find("size limit"); at != std::string::npos; at = day.find("size limit", at + 1))
        ++capLines;
    EXPECT_EQ(capLines, 1u);
    now = {2024, 3, 2, 0, 0, 0};
    ASSERT_TRUE(file.Write("new day", LogType::Error, "", error));
    EXPECT_NE(Read(dir / "log_20240302.txt").find("new day"), std::string::npos);
    fs::remove_all(dir);
}

TEST(DailyLogFile, KeepsAWeekOfDaysAndNothingButLogFilesIsTouched) {
    fs::path dir = FreshFolder("prune");
    // The log name with seven digits is not a full date, so it has to survive like the files that
    // are no logs at all.
    for (const char* name : {"log_20240301.txt", "log_20240302.txt", "log_20240303.txt", "log_20240308.txt",
                             "log_2024030.txt", "settings.db", "notes_20240101.txt"})
        std::ofstream(dir / name) << "x";
    LocalDateTime now{2024, 3, 9, 8, 0, 0};
    DailyLogFile file(dir, [&] { return now; });
    std::string error;
    // No separate call does the pruning: making the writer and writing one entry is enough.
    ASSERT_TRUE(file.Write("today", LogType::Error, "", error));
    // Today is the 9th: the 2nd and before are a week old or more, the 3rd is six days old.
    EXPECT_FALSE(fs::exists(dir / "log_20240301.txt"));
    EXPECT_FALSE(fs::exists(dir / "log_20240302.txt"));
    for (const char* kept : {"log_20240303.txt", "log_20240308.txt", "log_20240309.txt", "log_2024030.txt",
                             "settings.db", "notes_20240101.txt"})
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
    fs::remove_all(dir);
}

TEST(DailyLogFile, AnUnwritableFolderIsAFailureNotASuccess) {
    // Folders cannot be created under /proc, not even by root, so this fails whatever rights the
    // tests run with.
    DailyLogFile file("/proc/no_such_folder_for_logs");
    std::string error;
    EXPECT_FALSE(file.Write("lost", LogType::Error, "", error));
    EXPECT_NE(error.find("cannot"), std::string::npos);
}

struct RedactionCase {
    const char* text;
    const char* mustNotContain;
    const char* mustContain;
};

class Redaction : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(Redaction, SecretsNeverReachTheFileInTheClear) {
    const RedactionCase& c = GetParam();
    std::string out = game::RedactSecrets(c.text);
    // An empty string is found at position 0 of any text, so a row with nothing to hide would fail
    // without this condition.
    if (*c.mustNotContain != '\0') {
        EXPECT_EQ(out.find(c.mustNotContain), std::string::npos) << out;
    }
    EXPECT_NE(out.find(c.mustContain), std::string::npos) << out;
}

// The first five rows hide a value and keep words around it. The last three must come through
// whole: a level message, the word key with no value after it and a file path are not secrets.
INSTANTIATE_TEST_SUITE_P(
    Table, Redaction,
    ::testing::Values(
        RedactionCase{"MAX init sdk_key=Zx81kQ0pLmT2vB9nR4sW7yE1uI3oA5dF6gH8jK0l", "Zx81kQ0p", "sdk_key=[redacted]"},
        RedactionCase{"dev key: \"abcDEF123456\"", "abcDEF123456", "dev key: \"[redacted]"},
        RedactionCase{"Messaging token eyJhbGciOiJIUzI1NiJ9abcdef1234567890 arrived", "eyJhbGci", "token"},
        RedactionCase{"ad unit 4f2a9c0d1e3b5a7f failed to load", "4f2a9c0d1e3b5a7f", "failed to load"},
        RedactionCase{"install id 123e4567-e89b-12d3-a456-426614174000", "123e4567-e89b", "[redacted]"},
        RedactionCase{"Level 12: object 'MultiplierGate' member Value: expected a number", "",
                      "Level 12: object 'MultiplierGate' member Value: expected a number"},
        RedactionCase{"the key was missing", "", "the key was missing"},
        RedactionCase{"cannot open /home/user/.local/share/Tarvik/CrowdRun/log_20240131.txt", "",
                      "/home/user/.local/share/Tarvik/CrowdRun/log_20240131.txt"}));

class Logger : public ::testing::Test {
protected:
    // The folder is made first because it becomes the device's data folder, which is where the
    // tests look for the logger's files.
    void Boot(bool devBuild) {
        dir = FreshFolder(devBuild ? "logger_dev" : "logger_release");
        engine::DeviceOptions options;
        options.dataDir = dir.string();
        AskForBuild(options, devBuild);
        rt.AddSystem(std::make_unique<engine::Device>(options));
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Today() { return Read(dir / DailyLogFile::FileName(now)); }

    engine::Runtime rt;
    fs::path dir;
    LocalDateTime now{2024, 5, 6, 12, 0, 0};
};

TEST_F(Logger, WritesErrorsAndExceptionsOnceEachAndNeverFeedsOnItsOwnLines) {
    Boot(false);
    game::ErrorLogger::Initialize(std::nullopt, [this] { return now; });
    game::ErrorLogger::Initialize(std::nullopt, [this] { return now; }); // a second call adds nothing
    engine::LogCapture capture;
    engine::Log::Error("first error");
    engine::Log::Warning("a warning");
    engine::Log::Info("a plain line");
    engine::Log::Exception("an exception", "at Frame()");
    const std::string text = Today();
    // find and rfind agree when the text occurs once, but also when it is absent, so the next
    // check is needed to prove it is there.
    EXPECT_EQ(text.find("first error"), text.rfind("first error")) << "written twice";
    EXPECT_NE(text.find("first error\nLog type: Error."), std::string::npos);
    EXPECT_NE(text.find("an exception\nLog type: Exception.\nStack trace:\nat Frame()"), std::string::npos);
    EXPECT_EQ(text.find("a warning"), std::string::npos);
    EXPECT_EQ(text.find("a plain line"), std::string::npos);
    // A write is confirmed by a log line of its own. If that line went into the file too, it would
    // bring another confirmation, and so on without end.
    EXPECT_TRUE(capture.Contains("Message logged to " + (dir / "log_20240506.txt").string()));

    // With every type included, its own confirmations still stay out of the file.
    game::ErrorLogger::SetLogTypesIncluded({LogType::Error, LogType::Log});
    // Info lines come under LogType::Log, which is not in the default set.
    engine::Log::Info("now included");
    const std::string after = Today();
    EXPECT_NE(after.find("now included"), std::string::npos);
    EXPECT_EQ(after.find("Message logged to"), std::string::npos);
}

TEST_F(Logger, ReleaseBuildsShowNoToastsAndDevelopmentBuildsShowOnePerMessage) {
    for (bool dev : {false, true}) {
        engine::Runtime local;
        fs::path folder = FreshFolder(dev ? "toast_dev" : "toast_release");
        engine::DeviceOptions options;
        options.dataDir = folder.string();
        AskForBuild(options, dev);
        local.AddSystem(std::make_unique<engine::Device>(options));
        int toasts = 0;
        // Counts how often the toast canvas is built. It is registered before Initialize and the
        // error, so the template is there when the message comes.
        local.GetResources().RegisterTemplate("ToastMessageCanvas", [&toasts](engine::Runtime& r) {
            ++toasts;
            return r.GetWorld().CreateGameObject("Toast");
        });
        game::ErrorLogger::Initialize();
        engine::Log::Error("shown?");
        // The frame gives a toast that is queued rather than built at once its chance to appear.
        local.Frame(1.0f / 60.0f);
        EXPECT_EQ(toasts, dev ? 1 : 0) << (dev ? "development" : "release");
        fs::remove_all(folder);
    }
}

} // namespace
