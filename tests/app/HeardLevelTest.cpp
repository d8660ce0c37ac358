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

#include <gtest/gtest-spi.h>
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
// The loops start silently when the level is built, in a long frame whose lateness cuts their
// first clip short; the touch comes after that first boundary, so all that is heard runs on.
constexpr int TOUCH_FRAME = 420;
constexpr int RUN_FRAMES = 60 * 28;
constexpr double CLIP_SECONDS = 4.0; // every character clip: 8 beats at 120 bpm
constexpr double FRAME_SECONDS = 1.0 / 60.0;
// What is measured is heard from a little before the touch to the end. A run whose frames or
// sound clock lost the pace there may have measured a busy machine, not the game; and sources
// started in one frame are not started at one sample: OpenAL's mixer runs on its own thread and
// now and then mixes between two starts, setting one loop a mixing period off the others (seen
// as a third loop that adds less than it should). So a run that misses a check is played again,
// up to this many runs in all; the case fails when every run misses, with the last one's misses
// (and its lost-pace lines, if any). A fault in the game misses in every run.
constexpr int HEARD_FROM_FRAME = TOUCH_FRAME - 30;
constexpr int RUNS = 3;

fs::path FreshFolder(int attempt) {
    fs::path dir = fs::path(CROWDRUN_TEST_BINARY_DIR) / "heard_level" /
                   (std::to_string(::getpid()) + "_" + std::to_string(attempt));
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
    std::vector<std::string> offPace; // the runner's reports of lost pace while it was heard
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
    const std::regex offPaceLine(R"(crowdrun: frames (\d+) to (\d+) [^\n]*)");
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), offPaceLine); it != std::sregex_iterator();
         ++it)
        if (std::stoi((*it)[2]) >= HEARD_FROM_FRAME)
            run.offPace.push_back((*it)[0]);
    return run;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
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

// Measures one recorded run; every check of the case is here.
void Measure(const HeardRun& run, const fs::path& wav) {
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("crowdrun: sound through '"), std::string::npos) << run.output;
    ASSERT_EQ(run.output.find("which is silent"), std::string::npos) << "the wave driver opened\n" << run.output;
    ASSERT_GE(run.firstFrameClock, 0.0) << "the wave driver keeps a clock\n" << run.output;
    ASSERT_EQ(run.lastFrame, RUN_FRAMES) << run.output;

    Signal raw;
    std::string error;
    ASSERT_TRUE(recording::ReadWav(wav.string(), raw, error)) << error;
    // Levels, peaks and the first sound are read on the recording itself; the clips are found
    // in high-passed copies, where the footsteps (which the sound switch leaves on) hardly sound.
    const Signal rec = recording::SecondDifference(raw, false);
    ASSERT_EQ(raw.rate, 44100);
    ASSERT_GT(raw.Seconds(), RUN_FRAMES * FRAME_SECONDS - 1.0) << "the whole run is recorded";

    // The references: the stage's theme (level 6 is stage 1) and the two gates' characters.
    engine::Runtime rt{game::GameRuntimeOptions()};
    const auto& roster = game::PlayerDataAsset::Instance()->Data();
    ASSERT_GT(roster.size(), 1u);
    const auto& themeCharacter = roster[(LEVEL - 1) / 3];
    const auto* dizzy = Character("Dizzy");
    const auto* echo = Character("Echo");
    ASSERT_NE(dizzy, nullptr);
    ASSERT_NE(echo, nullptr);
    auto filtered = [&](const std::vector<std::string>& clips) {
        return recording::SecondDifference(CycleOf(rt, clips), true);
    };
    const Signal themeNormal = filtered(themeCharacter.clipNormal);
    const Signal themeHorror = filtered(themeCharacter.clipHorror);
    const Signal gateNormal = filtered(dizzy->clipNormal);
    const Signal gateHorror = filtered(dizzy->clipHorror);
    const Signal echoHorror = filtered(echo->clipHorror);
    const Signal mixHorror = recording::Sum(themeHorror, gateHorror);
    std::printf("level %d, theme %s, music gate Dizzy, black gate Echo; recorded %.2f s\n", LEVEL,
                themeCharacter.name.c_str(), rec.Seconds());

    // The frames kept the wall clock's pace, so the clock printed at frame 1 places the touch.
    const double pace = run.lastFrameClock - run.firstFrameClock - (run.lastFrame - 1) * FRAME_SECONDS;
    Report("frames behind the sound clock at the end", pace * 1000.0, "ms");
    EXPECT_LT(std::fabs(pace), 0.1) << "the run could not keep the wall clock's pace";
    const double touch = run.firstFrameClock + (TOUCH_FRAME - 1) * FRAME_SECONDS;

    // 1. Silence until the first touch, then the theme at once.
    const double silentPeak = recording::Peak(raw, 0.0, touch - 0.03);
    Report("peak before the touch", silentPeak, "");
    EXPECT_LT(silentPeak, 1e-4) << "the level's loops run silently until the touch";
    const double onset = recording::FirstAbove(raw, touch - 0.5, 0.01f);
    ASSERT_GT(onset, 0.0) << "nothing was heard after the touch";
    Report("first sound after the touch", (onset - touch) * 1000.0, "ms");
    // The clock is read in steps of one mixing period (1024 samples, 23 ms).
    EXPECT_GT(onset - touch, -0.03);
    EXPECT_LT(onset - touch, 0.06) << "heard within a frame and a mixing period or two of the touch";
    // The theme is placed on a stretch of one clip: the first clip heard may end anywhere after
    // the touch, and a window across its end (where a clip cut short by a late frame gives way to
    // the next) matches no placement well, or the other half of the clip best. A short look
    // places the clips' grid to within half a clip, whose two halves sound much alike; the
    // placement is then taken on the longest stretch that grid leaves inside one clip.
    Loop rough = recording::FindLoop(rec, {}, themeNormal, onset + 0.3, 0.6);
    const double halfBoundary = recording::NextClipStart(rough, onset + 0.3, CLIP_SECONDS / 2.0);
    double lockFrom = onset + 0.3, lockTo = std::min(onset + 2.8, halfBoundary - 0.1);
    if (lockTo - lockFrom < 1.0) {
        lockFrom = halfBoundary + 0.1;
        lockTo = halfBoundary + CLIP_SECONDS / 2.0 - 0.1;
    }
    double themeMatch = 0.0;
    Loop theme = recording::FindLoop(rec, {}, themeNormal, lockFrom, lockTo - lockFrom, &themeMatch);
    // Gains and levels are measured between clip boundaries: at each one the loops may step
    // by a frame, which the phase found before it does not follow.
    const double firstBoundary = recording::NextClipStart(theme, onset + 0.1, CLIP_SECONDS);
    theme.gain = recording::GainOf(rec, {}, theme, lockFrom, lockTo);
    Report("theme: placed on (recording time)", lockFrom, "s");
    Report("theme: correlation with its clips", themeMatch, "");
    Report("theme: gain in the recording", theme.gain, "");
    EXPECT_GT(themeMatch, 0.5) << "what starts on the touch is the stage's theme";
    EXPECT_NEAR(theme.gain, 1.0, 0.2);
    // The first clip heard may sit a late frame's length off the grid the others keep.
    const Loop heardFirst = recording::FindLoopNear(rec, {}, themeNormal, onset + 0.02, 0.48, theme.start, 0.1);
    EXPECT_NEAR(recording::GainOf(rec, {}, heardFirst, onset + 0.02, onset + 0.5), 1.0, 0.3) << "full volume from the start";

    // 2. Follow the theme from clip boundary to clip boundary: each clip is started on the
    // frame clock, so a boundary may come a frame early or late (a clip started during a long
    // frame, such as the one that built the level, starts late and is cut by as much).
    std::vector<double> boundaries;
    std::vector<Loop> themeAt; // the theme's placement from each boundary on
    double largestStep = 0.0;
    {
        Loop current = theme;
        for (double b = firstBoundary; b + 1.2 < rec.Seconds(); b += CLIP_SECONDS) {
            double match = 0.0;
            // Within less than a beat of where it was (the beat repeats every half second): a
            // long frame (the one that built the level, or a busy machine's) steps it the most.
            // The two halves of a clip sound much alike, so the other half is tried too.
            Loop after = current;
            match = -2.0;
            for (double half : {0.0, -CLIP_SECONDS / 2.0, CLIP_SECONDS / 2.0}) {
                double m = 0.0;
                Loop found = recording::FindLoopNear(rec, {}, themeNormal, b + 0.05, 1.4, current.start + half, 0.3, &m);
                if (m > match) {
                    match = m;
                    after = found;
                }
            }
            if (match < 0.3)
                break; // no longer the normal theme: the horror switch
            after.gain = theme.gain;
            const double step = std::remainder(after.start - current.start, CLIP_SECONDS / 2.0);
            largestStep = std::max(largestStep, std::fabs(step));
            // The clip grid moves by the step alone (clips follow one another); the placement
            // kept for the music is the one that matches, whichever half it found.
            Loop grid = current;
            grid.start += step;
            b = recording::NearestClipStart(grid, b, CLIP_SECONDS);
            boundaries.push_back(b);
            themeAt.push_back(after);
            current = grid;
        }
    }
    ASSERT_GE(boundaries.size(), 2u) << "the theme plays on through several clips";
    const double period = (boundaries.back() - boundaries.front()) / static_cast<double>(boundaries.size() - 1);
    Report("theme: clip boundaries followed", static_cast<double>(boundaries.size()), "");
    Report("theme: clip period", period, "s");
    Report("theme: largest step at a boundary", largestStep * 1000.0, "ms");
    // A clip starts on the frame clock, heard from the next mixing update: within a frame and a
    // bit on a quiet machine (a late frame cuts the clip it ends by as much; the loops step
    // together, which the gate's placement below checks).
    EXPECT_NEAR(period, CLIP_SECONDS, 0.025) << "clips follow each other at the loops' own tempo";

    // 3. The music gate. Every character loop has the same beat at the same moment, so the
    // filtered level of each beat counts the loops sounding: against what the theme's own
    // clips give on that beat, one more loop doubles it (+6 dB). Dizzy must add its layer
    // from a clip boundary on, and not a beat before.
    auto beatLevel = [&](double clipStart, int beat) {
        return recording::Rms(rec, clipStart + 0.5 * beat, clipStart + 0.5 * beat + 0.25);
    };
    // The level of `model` alone on that beat.
    auto modelLevel = [&](const std::vector<Loop>& model, double clipStart, int beat) {
        const long a = rec.At(clipStart + 0.5 * beat), b = rec.At(clipStart + 0.5 * beat + 0.25);
        double sum = 0.0;
        for (long i = a; i < b; ++i) {
            double v = 0.0;
            for (const Loop& l : model)
                v += l.At(i, rec.rate);
            sum += v * v;
        }
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    };
    auto layerGain = [&](const std::vector<Loop>& model, double clipStart, int beat) {
        return recording::Db(beatLevel(clipStart, beat)) - recording::Db(modelLevel(model, clipStart, beat));
    };
    std::optional<size_t> joinIndex;
    for (size_t k = 1; k < boundaries.size(); ++k) {
        double after = 0.0;
        for (int beat = 0; beat < 4; ++beat)
            after += layerGain({themeAt[k]}, boundaries[k], beat) / 4.0;
        if (after > 3.0) {
            joinIndex = k;
            break;
        }
    }
    ASSERT_TRUE(joinIndex.has_value()) << "the music gate was never heard";
    const double join = boundaries[*joinIndex];
    double beforeGain = 0.0, afterGain = 0.0;
    for (int beat = 1; beat <= 2; ++beat)
        beforeGain += layerGain({themeAt[*joinIndex - 1]}, join, -beat) / 2.0;
    for (int beat = 0; beat < 8; ++beat)
        afterGain += layerGain({themeAt[*joinIndex]}, join, beat) / 8.0;
    Report("gate: joins at the boundary (recording time)", join, "s");
    Report("gate: touch to the boundary it joins", join - touch, "s");
    Report("gate: beat level, last two beats before it", beforeGain, "dB");
    Report("gate: beat level, the clip from it", afterGain, "dB");
    Report("gate: beat level of its first beat", layerGain({themeAt[*joinIndex]}, join, 0), "dB");
    EXPECT_LT(std::fabs(beforeGain), 1.0) << "silent until the boundary";
    EXPECT_NEAR(afterGain, 6.0, 2.0) << "one more loop, in phase with the theme (+6 dB)";
    EXPECT_GT(layerGain({themeAt[*joinIndex]}, join, 0), 3.0) << "heard from the boundary's first beat";
    // The gate's clips are Dizzy's: less the theme, what the clip after the boundary holds matches them.
    double gateMatch = 0.0;
    Loop gate = recording::FindLoopNear(rec, {themeAt[*joinIndex]}, gateNormal, join + 0.05, 1.5,
                                        themeAt[*joinIndex].start, 0.05, &gateMatch);
    Report("gate: its clips' placement less the theme's", (gate.start - themeAt[*joinIndex].start) * 1000.0, "ms");
    Report("gate: correlation with Dizzy less the theme", gateMatch, "");
    EXPECT_LT(std::fabs(gate.start - themeAt[*joinIndex].start), 0.0175) << "Dizzy's clips keep the theme's boundaries";
    const double rmsTheme = recording::Rms(raw, boundaries[0], join - 0.02);
    const double rmsWithGate = recording::Rms(raw, join + 0.02, join + CLIP_SECONDS - 0.05);
    Report("level: theme and steps, RMS", recording::Db(rmsTheme), "dBFS");
    {
        // How much of that is the music: the theme's own clips, unfiltered, where they sound.
        const Signal themeRaw = CycleOf(rt, themeCharacter.clipNormal);
        Loop music = themeAt[0];
        music.cycle = &themeRaw;
        double sum = 0.0;
        const long a = raw.At(boundaries[0] + 0.02), b = raw.At(join - 0.02);
        for (long i = a; i < b; ++i)
            sum += static_cast<double>(music.At(i, raw.rate)) * music.At(i, raw.rate);
        const double musicRms = b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
        Report("level: the theme alone, RMS", recording::Db(musicRms), "dBFS");
    }
    Report("level: theme, Dizzy and steps, RMS", recording::Db(rmsWithGate), "dBFS");
    EXPECT_GT(recording::Db(rmsWithGate) - recording::Db(rmsTheme), 1.0) << "the gate turns its character up";

    // 4. The black gate: the normal theme stops matching in the middle of a clip, and from that
    // moment every source plays its first horror clip.
    Loop normal = themeAt.back();
    std::optional<double> drop;
    for (double t = boundaries.back() + 0.05; t + 0.5 < std::min(rec.Seconds(), boundaries.back() + CLIP_SECONDS); t += 0.05)
        if (recording::CorrelationWith(rec, {}, normal, t, t + 0.1) < 0.3 &&
            recording::CorrelationWith(rec, {}, normal, t + 0.1, t + 0.2) < 0.3) {
            drop = t;
            break;
        }
    ASSERT_TRUE(drop.has_value()) << "the normal theme never stopped";
    double horrorMatch = 0.0;
    Loop horror = recording::FindLoopNear(rec, {}, mixHorror, *drop + 0.25, 1.0, *drop, 0.3, &horrorMatch);
    const double horrorStart = horror.start;
    Report("horror: starts at (recording time)", horrorStart, "s");
    Report("horror: touch to the switch", horrorStart - touch, "s");
    Report("horror: normal theme's correlation before", recording::CorrelationWith(rec, {}, normal, horrorStart - 0.5, horrorStart - 0.01), "");
    Report("horror: normal theme's correlation after", recording::CorrelationWith(rec, {}, normal, horrorStart + 0.01, horrorStart + 0.5), "");
    Report("horror: correlation with the horror clips", horrorMatch, "");
    EXPECT_GT(recording::CorrelationWith(rec, {}, normal, horrorStart - 0.5, horrorStart - 0.01), 0.5);
    EXPECT_LT(recording::CorrelationWith(rec, {}, normal, horrorStart + 0.01, horrorStart + 0.5), 0.3);
    EXPECT_GT(horrorMatch, 0.6) << "theme and Dizzy restart together on their first horror clips";
    EXPECT_GT(horrorStart - (boundaries.back() + 0.0), 0.1) << "mid-clip: the switch does not wait for a boundary";

    // 5. The black gate's own character, Echo, joins at the end of the first horror clip: the
    // horror beat goes from two loops to three (+3.5 dB).
    ASSERT_LT(horrorStart + 2 * CLIP_SECONDS, rec.Seconds()) << "the recording ends too early";
    double stepMatch = 0.0;
    Loop horrorNext = recording::FindLoopNear(rec, {}, mixHorror, horrorStart + CLIP_SECONDS + 0.05, 1.0, horrorStart,
                                              0.15, &stepMatch);
    const double echoBoundary = recording::NearestClipStart(horrorNext, horrorStart + CLIP_SECONDS, CLIP_SECONDS);
    double echoBefore = 0.0, echoAfter = 0.0;
    for (int beat = 1; beat <= 2; ++beat)
        echoBefore += layerGain({horror}, echoBoundary, -beat) / 2.0;
    for (int beat = 0; beat < 4; ++beat)
        echoAfter += layerGain({horrorNext}, echoBoundary, beat) / 4.0;
    Report("echo: its boundary after the switch", echoBoundary - horrorStart, "s");
    Report("echo: beat level, last two beats before it", echoBefore, "dB");
    Report("echo: beat level, first four beats from it", echoAfter, "dB");
    // The switch's frame starts the first horror clips, so their end may come a frame late.
    EXPECT_NEAR(echoBoundary - horrorStart, CLIP_SECONDS, 0.025);
    EXPECT_LT(std::fabs(echoBefore), 1.0) << "the black gate's character waits for the clip boundary";
    // Two horror loops to three: +3.5 dB for a beat alone, less where the others' own parts
    // fill the beat (about +1.8 dB measured).
    EXPECT_GT(echoAfter, 1.0) << "a third loop joins";
    const double rmsHorror = recording::Rms(raw, horrorStart + 0.02, echoBoundary - 0.02);
    const double rmsWithEcho = recording::Rms(raw, echoBoundary + 0.02, std::min(raw.Seconds(), echoBoundary + 2.0));
    Report("level: horror theme, Dizzy and steps, RMS", recording::Db(rmsHorror), "dBFS");
    Report("level: with Echo, RMS", recording::Db(rmsWithEcho), "dBFS");

    // 6. Nothing clips, however many loops sound together.
    const double peak = recording::Peak(raw, 0.0, rec.Seconds());
    long overs = 0;
    for (float v : raw.samples)
        overs += std::fabs(v) >= 0.999f;
    Report("peak of the whole recording", peak, "");
    Report("samples at or past full scale", static_cast<double>(overs), "");
    EXPECT_LT(peak, 0.999);
    EXPECT_EQ(overs, 0);
}

} // namespace

TEST(HeardLevel, TheThemeComesInOnTheTouchTheGateOnAClipBoundaryAndTheBlackGateTurnsItAllToHorror) {
#if defined(CROWDRUN_TSAN_SUPPRESSIONS) || defined(CROWDRUN_LSAN_SUPPRESSIONS)
    GTEST_SKIP() << "a recording on the wall clock needs a build fast enough to keep the frames' pace";
#endif
    for (int attempt = 1; attempt <= RUNS; ++attempt) {
        const fs::path dir = FreshFolder(attempt);
        const fs::path wav = dir / "level6.wav";
        SaveLevel(dir);
        const HeardRun run = Play(dir, wav);
        std::printf("run %d%s\n%s", attempt, run.offPace.empty() ? " kept the pace" : " lost the pace while it was heard:",
                    Lines(run.offPace).c_str());
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            Measure(run, wav);
        }
        std::vector<const ::testing::TestPartResult*> failures;
        for (int i = 0; i < results.size(); ++i)
            if (results.GetTestPartResult(i).failed())
                failures.push_back(&results.GetTestPartResult(i));
        if (!failures.empty() && attempt < RUNS) {
            std::printf("run %d missed %zu check(s)%s; playing it again\n", attempt, failures.size(),
                        run.offPace.empty() ? "" : " after losing the pace");
            for (const ::testing::TestPartResult* f : failures)
                std::printf("  %s:%d: %s\n", f->file_name() != nullptr ? f->file_name() : "", f->line_number(),
                            f->message());
            std::fflush(stdout);
            continue;
        }
        for (const ::testing::TestPartResult* f : failures)
            ADD_FAILURE_AT(f->file_name() != nullptr ? f->file_name() : __FILE__, f->line_number())
                << f->message() << (run.offPace.empty() ? "" : "\n(in a run that lost the pace)");
        return;
    }
}
