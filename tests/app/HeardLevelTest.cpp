// The game heard: crowdrun's own boot plays level 6 (a music gate for Dizzy, then a black gate
// for Echo, under the stage's theme of Clank) headless with sound, through OpenAL Soft's wave
// driver, and the recorded file is measured against the clips that made it. Nothing here asks
// the game what it played: every time and level comes from the samples of the recording.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingAnalysis.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/settings/OpenSettingsStore.h"
#include "game/GameBoot.h"
#include "game/progression/PlayerDataAsset.h"
#include "game/progression/SaveManager.h"

extern char** environ;

namespace fs = std::filesystem;
using recording::Loop;
using recording::Signal;

namespace {

constexpr int LEVEL = 6;
constexpr int TOUCH_FRAME = 180;
constexpr int RUN_FRAMES = 60 * 24;
constexpr double CLIP_SECONDS = 4.0; // every character clip: 8 beats at 120 bpm
constexpr double FRAME_SECONDS = 1.0 / 60.0;

fs::path FreshFolder() {
    fs::path dir = fs::path(CROWDRUN_TEST_BINARY_DIR) / "heard_level" / std::to_string(::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Saves at level 6 with the sound effects off and the music on, so what the recording holds is
// the music and the running steps (which the sound switch does not silence).
void SaveLevel(const fs::path& dir) {
    auto store = engine::OpenSettingsStore(dir.string());
    engine::Runtime writer; // the records belong to a runtime; this one only writes them
    game::SaveManager::SetStore(store.get());
    game::SaveManager::PlayerProgressData().UnlockedLevel = LEVEL;
    game::SaveManager::SavePlayerProgress();
    game::SaveManager::PlayerSettingData().IsSoundOn = false;
    game::SaveManager::PlayerSettingData().IsMusicOn = true;
    game::SaveManager::SavePlayerSetting();
    store->Save();
    game::SaveManager::SetStore(nullptr);
}

struct HeardRun {
    int exitCode = -1;
    std::string output;
    double firstFrameClock = -1.0; // the sound output's clock as frame 1 began
    double lastFrameClock = -1.0;
    int lastFrame = 0;
};

// Runs crowdrun with the wave driver writing `wav`.
HeardRun Play(const fs::path& dir, const fs::path& wav) {
    const fs::path conf = dir / "alsoft.conf";
    // One float channel at the clips' own rate: no resampling, no panning, no dither, and
    // samples past full scale stay visible.
    std::ofstream(conf) << "[general]\nchannels = mono\nsample-type = float32\nfrequency = 44100\n[wave]\nfile = "
                        << wav.string() << "\n";
    const fs::path script = dir / "level6.input";
    {
        std::ofstream out(script);
        out << "# One finger held mid-road, and the crowd grown to about two hundred by the development key.\n";
        out << TOUCH_FRAME << " down 270 300\n";
        for (int f = TOUCH_FRAME + 2; f <= TOUCH_FRAME + 40; f += 2)
            out << f << " key A\n";
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "ALSOFT_", 7) != 0)
            env.emplace_back(*e);
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("ALSOFT_CONF=" + conf.string());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {CROWDRUN_APP_PATH,  "--headless", "--sound", "--frames", std::to_string(RUN_FRAMES),
                                     "--data-dir",       dir.string(), "--input-script", script.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const fs::path outFile = dir / "stdout.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    HeardRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&files);
    std::stringstream text;
    text << std::ifstream(outFile).rdbuf();
    run.output = text.str();
    const std::regex clockLine(R"(frame (\d+) starts at (-?[0-9.]+) s of the sound output's clock)");
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), clockLine); it != std::sregex_iterator();
         ++it) {
        const int frame = std::stoi((*it)[1]);
        const double clock = std::stod((*it)[2]);
        if (frame == 1)
            run.firstFrameClock = clock;
        else {
            run.lastFrame = frame;
            run.lastFrameClock = clock;
        }
    }
    return run;
}

// One character's clip list played through, as the game's resources find its clips.
Signal CycleOf(engine::Runtime& rt, const std::vector<std::string>& clips) {
    std::vector<Signal> parts;
    for (const std::string& name : clips) {
        std::optional<fs::path> file = rt.GetResources().Resolve("Sound/" + name, ".ogg");
        auto clip = file ? engine::AudioClip::LoadFile(file->string()) : nullptr;
        EXPECT_NE(clip, nullptr) << name;
        if (clip)
            parts.push_back(recording::FromClip(*clip));
    }
    return recording::Concat(parts);
}

const game::PlayerDataAsset::PlayerData* Character(const std::string& name) {
    for (const auto& c : game::PlayerDataAsset::Instance()->Data())
        if (c.name == name)
            return &c;
    return nullptr;
}

void Report(const char* key, double value, const char* unit) {
    std::printf("  %-40s %10.4f %s\n", key, value, unit);
    ::testing::Test::RecordProperty(key, std::to_string(value));
}

} // namespace

TEST(HeardLevel, TheThemeComesInOnTheTouchTheGateOnAClipBoundaryAndTheBlackGateTurnsItAllToHorror) {
    const fs::path dir = FreshFolder();
    const fs::path wav = dir / "level6.wav";
    SaveLevel(dir);
    const HeardRun run = Play(dir, wav);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("crowdrun: sound through '"), std::string::npos) << run.output;
    ASSERT_EQ(run.output.find("which is silent"), std::string::npos) << "the wave driver opened\n" << run.output;
    ASSERT_GE(run.firstFrameClock, 0.0) << "the wave driver keeps a clock\n" << run.output;
    ASSERT_EQ(run.lastFrame, RUN_FRAMES) << run.output;

    Signal rec;
    std::string error;
    ASSERT_TRUE(recording::ReadWav(wav.string(), rec, error)) << error;
    ASSERT_EQ(rec.rate, 44100);
    ASSERT_GT(rec.Seconds(), RUN_FRAMES * FRAME_SECONDS - 1.0) << "the whole run is recorded";

    // The references: the stage's theme (level 6 is stage 1) and the two gates' characters.
    engine::Runtime rt{game::GameRuntimeOptions()};
    const auto& roster = game::PlayerDataAsset::Instance()->Data();
    ASSERT_GT(roster.size(), 1u);
    const auto& themeCharacter = roster[(LEVEL - 1) / 3];
    const auto* dizzy = Character("Dizzy");
    const auto* echo = Character("Echo");
    ASSERT_NE(dizzy, nullptr);
    ASSERT_NE(echo, nullptr);
    const Signal themeNormal = CycleOf(rt, themeCharacter.clipNormal);
    const Signal themeHorror = CycleOf(rt, themeCharacter.clipHorror);
    const Signal gateNormal = CycleOf(rt, dizzy->clipNormal);
    const Signal gateHorror = CycleOf(rt, dizzy->clipHorror);
    const Signal echoHorror = CycleOf(rt, echo->clipHorror);
    const Signal mixNormal = recording::Sum(themeNormal, gateNormal);
    const Signal mixHorror = recording::Sum(themeHorror, gateHorror);
    std::printf("level %d, theme %s, music gate Dizzy, black gate Echo; recorded %.2f s\n", LEVEL,
                themeCharacter.name.c_str(), rec.Seconds());

    // The frames kept the wall clock's pace, so the clock printed at frame 1 places the touch.
    const double pace = run.lastFrameClock - run.firstFrameClock - (run.lastFrame - 1) * FRAME_SECONDS;
    Report("frames behind the sound clock at the end", pace * 1000.0, "ms");
    EXPECT_LT(std::fabs(pace), 0.1) << "the run could not keep the wall clock's pace";
    const double touch = run.firstFrameClock + (TOUCH_FRAME - 1) * FRAME_SECONDS;

    // 1. Silence until the first touch, then the theme at once.
    const double silentPeak = recording::Peak(rec, 0.0, touch - 0.03);
    Report("peak before the touch", silentPeak, "");
    EXPECT_LT(silentPeak, 1e-4) << "the level's loops run silently until the touch";
    const double onset = recording::FirstAbove(rec, touch - 0.5, 0.01f);
    ASSERT_GT(onset, 0.0) << "nothing was heard after the touch";
    Report("first sound after the touch", (onset - touch) * 1000.0, "ms");
    // The clock is read in steps of one mixing period (1024 samples, 23 ms).
    EXPECT_GT(onset - touch, -0.03);
    EXPECT_LT(onset - touch, 0.06) << "heard within a frame and a mixing period or two of the touch";
    double themeMatch = 0.0;
    Loop theme = recording::FindLoop(rec, {}, themeNormal, onset + 0.3, 1.5, &themeMatch);
    if (std::getenv("HEARD_DEBUG"))
        for (double t = onset; t < onset + 10.0; t += 0.25)
            std::printf("debug %.2f corr %.3f gain %.3f\n", t, recording::CorrelationWith(rec, {}, theme, t, t + 0.25),
                        recording::GainOf(rec, {}, theme, t, t + 0.25));
    theme.gain = recording::GainOf(rec, {}, theme, onset + 0.3, onset + 2.8);
    Report("theme: correlation with its clips", themeMatch, "");
    Report("theme: gain in the recording", theme.gain, "");
    EXPECT_GT(themeMatch, 0.5) << "what starts on the touch is the stage's theme";
    EXPECT_NEAR(theme.gain, 1.0, 0.2);
    EXPECT_GT(recording::GainOf(rec, {}, theme, onset + 0.01, onset + 0.25), 0.7) << "full volume from the start";

    // 2. The music gate: follow the theme from clip boundary to clip boundary until Dizzy is
    // heard after one; it must be silent before that boundary and sound from it.
    double boundary = recording::NearestClipStart(theme, onset + CLIP_SECONDS, CLIP_SECONDS);
    if (boundary < onset + 0.5)
        boundary += CLIP_SECONDS;
    std::optional<double> join;
    Loop themeAtJoin = theme, gate;
    std::vector<double> clipBoundaries;
    double gapAtBoundaries = 0.0;
    for (int k = 0; k < 6 && boundary + 1.2 < rec.Seconds(); ++k, boundary += CLIP_SECONDS) {
        Loop before = recording::FindLoopNear(rec, {}, themeNormal, boundary - 1.2, 1.0, themeAtJoin.start, 0.06);
        Loop after = recording::FindLoopNear(rec, {}, themeNormal, boundary + 0.05, 1.0, before.start, 0.06);
        before.gain = after.gain = theme.gain;
        gapAtBoundaries = std::max(gapAtBoundaries, std::fabs(after.start - before.start));
        boundary = recording::NearestClipStart(after, boundary, CLIP_SECONDS);
        clipBoundaries.push_back(boundary);
        themeAtJoin = after;
        Loop gateGuess{&gateNormal, after.start, 1.0};
        const double gainAfter = recording::GainOf(rec, {after}, gateGuess, boundary + 0.02, boundary + 1.0);
        if (gainAfter > 0.5) {
            gateGuess.start = before.start;
            const double gainBefore = recording::GainOf(rec, {before}, gateGuess, boundary - 1.0, boundary - 0.02);
            Report("gate: gain in the second before its boundary", gainBefore, "");
            Report("gate: gain in the second after it", gainAfter, "");
            EXPECT_LT(std::fabs(gainBefore), 0.15) << "silent until the boundary";
            EXPECT_NEAR(gainAfter, 1.0, 0.25) << "heard in full from the boundary";
            join = boundary;
            break;
        }
    }
    ASSERT_TRUE(join.has_value()) << "the music gate was never heard";
    double gateMatch = 0.0;
    gate = recording::FindLoopNear(rec, {themeAtJoin}, gateNormal, *join + 0.05, 1.5, themeAtJoin.start, 0.06,
                                   &gateMatch);
    gate.gain = recording::GainOf(rec, {themeAtJoin}, gate, *join + 0.05, *join + 1.5);
    const double gateClipStart = recording::NearestClipStart(gate, *join, CLIP_SECONDS);
    Report("gate: heard from (recording time)", *join, "s");
    Report("gate: touch to its first heard clip", *join - touch, "s");
    Report("gate: correlation with its clips", gateMatch, "");
    Report("gate: its clip boundary less the theme's", (gateClipStart - *join) * 1000.0, "ms");
    EXPECT_GT(gateMatch, 0.4);
    EXPECT_LT(std::fabs(gateClipStart - *join), 0.0175) << "Dizzy's clips fall on the theme's clip boundaries";
    if (clipBoundaries.size() >= 2) {
        const double period = (clipBoundaries.back() - clipBoundaries.front()) / (clipBoundaries.size() - 1);
        Report("theme: clip period", period, "s");
        EXPECT_NEAR(period, CLIP_SECONDS, 0.02) << "the loops keep the tempo";
    }
    Report("theme: largest jump of its phase at a boundary", gapAtBoundaries * 1000.0, "ms");
    const double rmsTheme = recording::Rms(rec, onset + 0.3, *join - 0.02);
    const double rmsWithGate = recording::Rms(rec, *join + 0.02, *join + CLIP_SECONDS - 0.1);
    Report("level: theme (and steps), RMS", recording::Db(rmsTheme), "dBFS");
    Report("level: theme + Dizzy, RMS", recording::Db(rmsWithGate), "dBFS");
    EXPECT_GT(recording::Db(rmsWithGate) - recording::Db(rmsTheme), 1.5) << "the gate turns its character up";

    // 3. The black gate: follow the normal mix until it stops matching, then find where the
    // horror clips start (every source restarts on its first horror clip at once).
    Loop normal{&mixNormal, gate.start, 1.0};
    std::optional<double> horrorNear;
    double nextBoundary = *join + CLIP_SECONDS;
    for (double t = *join + 0.1; t + 0.5 < rec.Seconds(); t += 0.25) {
        if (t + 0.5 > nextBoundary - 0.02) {
            // The loops may step by a frame at a clip boundary: take them up again after it, and
            // judge no window that straddles it.
            double match = 0.0;
            Loop next = recording::FindLoopNear(rec, {}, mixNormal, nextBoundary + 0.02, 0.4, normal.start, 0.03, &match);
            if (match > 0.5)
                normal.start = next.start;
            t = nextBoundary + 0.02 - 0.25;
            nextBoundary += CLIP_SECONDS;
            continue;
        }
        if (recording::CorrelationWith(rec, {}, normal, t, t + 0.25) < 0.3 &&
            recording::CorrelationWith(rec, {}, normal, t + 0.25, t + 0.5) < 0.3) {
            horrorNear = t;
            break;
        }
    }
    ASSERT_TRUE(horrorNear.has_value()) << "the music never changed after the gate";
    double horrorMatch = 0.0;
    Loop horror = recording::FindLoopNear(rec, {}, mixHorror, *horrorNear + 0.3, 1.5, *horrorNear, 0.35, &horrorMatch);
    const double horrorStart = horror.start;
    horror.gain = recording::GainOf(rec, {}, horror, horrorStart + 0.05, horrorStart + 2.0);
    Report("horror: starts at (recording time)", horrorStart, "s");
    Report("horror: touch to the switch", horrorStart - touch, "s");
    Report("horror: correlation with the horror clips", horrorMatch, "");
    Report("horror: normal mix correlation just before", recording::CorrelationWith(rec, {}, normal, horrorStart - 0.5, horrorStart - 0.02), "");
    Report("horror: normal mix correlation just after", recording::CorrelationWith(rec, {}, normal, horrorStart + 0.02, horrorStart + 0.5), "");
    EXPECT_GT(horrorMatch, 0.5) << "theme and Dizzy restart on their horror clips";
    EXPECT_NEAR(horror.gain, 1.0, 0.25) << "audible sources stay audible";
    EXPECT_GT(recording::CorrelationWith(rec, {}, normal, horrorStart - 0.5, horrorStart - 0.02), 0.5);
    EXPECT_LT(recording::CorrelationWith(rec, {}, normal, horrorStart + 0.02, horrorStart + 0.5), 0.3);
    const double zcrNormal = recording::ZeroCrossingRate(rec, *join + 0.02, horrorStart - 0.02);
    const double zcrHorror = recording::ZeroCrossingRate(rec, horrorStart + 0.02, horrorStart + CLIP_SECONDS - 0.05);
    Report("brightness (zero crossings per 1000) normal", zcrNormal * 1000.0, "");
    Report("brightness (zero crossings per 1000) horror", zcrHorror * 1000.0, "");

    // 4. The black gate's own character, Echo, joins at the end of the first horror clip.
    ASSERT_LT(horrorStart + CLIP_SECONDS + 1.2, rec.Seconds()) << "the recording ends too early";
    Loop horrorBefore = recording::FindLoopNear(rec, {}, mixHorror, horrorStart + CLIP_SECONDS - 1.2, 1.0, horrorStart, 0.03);
    Loop horrorAfter = recording::FindLoopNear(rec, {}, mixHorror, horrorStart + CLIP_SECONDS + 0.05, 1.0, horrorBefore.start, 0.06);
    horrorBefore.gain = horrorAfter.gain = horror.gain;
    const double echoBoundary = recording::NearestClipStart(horrorAfter, horrorStart + CLIP_SECONDS, CLIP_SECONDS);
    const double echoBefore = recording::GainOf(rec, {horrorBefore}, Loop{&echoHorror, horrorBefore.start, 1.0},
                                                echoBoundary - 1.0, echoBoundary - 0.02);
    const double echoAfter = recording::GainOf(rec, {horrorAfter}, Loop{&echoHorror, horrorAfter.start, 1.0},
                                               echoBoundary + 0.02, echoBoundary + 1.0);
    Report("echo: its boundary after the switch", echoBoundary - horrorStart, "s");
    Report("echo: gain in the second before", echoBefore, "");
    Report("echo: gain in the second after", echoAfter, "");
    EXPECT_NEAR(echoBoundary - horrorStart, CLIP_SECONDS, 0.02);
    EXPECT_LT(std::fabs(echoBefore), 0.15) << "the black gate's character waits for the clip boundary";
    EXPECT_NEAR(echoAfter, 1.0, 0.25);
    const double rmsHorror = recording::Rms(rec, horrorStart + 0.02, echoBoundary - 0.02);
    const double rmsWithEcho = recording::Rms(rec, echoBoundary + 0.02, std::min(rec.Seconds(), echoBoundary + 2.0));
    Report("level: horror theme + Dizzy, RMS", recording::Db(rmsHorror), "dBFS");
    Report("level: horror theme + Dizzy + Echo, RMS", recording::Db(rmsWithEcho), "dBFS");
    EXPECT_GT(recording::Db(rmsWithEcho) - recording::Db(rmsHorror), 1.0);

    // 5. Nothing clips, however many loops sound together.
    const double peak = recording::Peak(rec, 0.0, rec.Seconds());
    long overs = 0;
    for (float v : rec.samples)
        overs += std::fabs(v) >= 0.999f;
    Report("peak of the whole recording", peak, "");
    Report("samples at or past full scale", static_cast<double>(overs), "");
    EXPECT_LT(peak, 0.999);
    EXPECT_EQ(overs, 0);
}
