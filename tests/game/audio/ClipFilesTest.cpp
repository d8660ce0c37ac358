// Every clip the game plays exists as a file the build rendered into its own generated assets
// (where the game's resources find "Sound/..."), fits its use in length, and is neither silent
// nor clipped; loops last a whole number of beats.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/GameBoot.h"
#include "game/audio/SoundEffect.h"
#include "game/progression/PlayerDataAsset.h"

namespace {

constexpr double BEAT_SECONDS = 0.5; // 120 beats per minute
// In seconds: a loop meant to last 2 s may measure from 1.997 to 2.003.
constexpr double LOOP_TOLERANCE = 0.003;

// Peak and rms are fractions of full scale from 0 to 1; fullScale is a number of samples.
struct Level {
    double peak = 0.0;
    double rms = 0.0;
    size_t fullScale = 0;
};

// One pass over the samples collects the peak and the sum of squares. The sample is widened to int
// before std::abs, so -32768 gives 1.0 without overflow.
Level Measure(const engine::AudioClip& clip) {
    Level level;
    double sum = 0.0;
    for (int16_t s : clip.Samples()) {
        double v = std::abs(s) / 32768.0;
        level.peak = std::max(level.peak, v);
        sum += v * v;
        // 32700 is about 0.998 of full scale, above the peak limit of 0.98, so this count tells
        // how many samples sit at the ceiling when that limit is broken.
        level.fullScale += std::abs(s) >= 32700 ? 1 : 0;
    }
    // An empty clip gets 0 instead of a division by zero, and then fails the loudness check in
    // ExpectAudible.
    level.rms = clip.Samples().empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.Samples().size()));
    return level;
}

// The file the game's resources pick for "Sound/<name>".
std::string SoundFile(const std::string& name) {
    // Resolves with the same runtime options as the game, so the tests open the file that the game
    // would play. The result is empty if nothing is found.
    engine::Runtime rt{game::GameRuntimeOptions()};
    std::optional<std::filesystem::path> file = rt.GetResources().Resolve("Sound/" + name, ".ogg");
    return file ? file->string() : std::string();
}

// The checks are not fatal, so one run reports the faults of several clips.
void ExpectAudible(const engine::AudioClip& clip, const std::string& name) {
    Level level = Measure(clip);
    EXPECT_GT(level.rms, 0.02) << name << " is too quiet";
    EXPECT_GT(level.peak, 0.3) << name;
    EXPECT_LT(level.peak, 0.98) << name << " is clipped";
    EXPECT_EQ(level.fullScale, 0u) << name;
}

TEST(ClipFiles, EveryEffectOpensWithALengthThatFitsItsUse) {
    struct Expected {
        game::SoundEffect effect;
        double minSeconds, maxSeconds;
    };
    // Throttled or repeated effects are short; the jingles of the screens take their time.
    const std::vector<Expected> table = {
        {game::SoundEffect::GateGrow, 0.2, 0.8},   {game::SoundEffect::UnitDie, 0.05, 0.3},
        {game::SoundEffect::CoinFly, 0.1, 0.3},    {game::SoundEffect::CoinReward, 0.5, 2.5},
        {game::SoundEffect::Firework, 0.8, 2.5},   {game::SoundEffect::Win, 1.0, 3.5},
        {game::SoundEffect::Lose, 1.0, 4.0},       {game::SoundEffect::ButtonClicked, 0.03, 0.2},
        {game::SoundEffect::PrizeOpenedPanel, 0.4, 2.0}, {game::SoundEffect::Run, 0.05, 0.28},
        {game::SoundEffect::BossHit, 0.1, 0.6},    {game::SoundEffect::BossWin, 1.0, 4.0},
        {game::SoundEffect::CollectHuman, 0.1, 0.5}, {game::SoundEffect::HitWood, 0.1, 0.5},
        {game::SoundEffect::Jump, 0.2, 0.8},       {game::SoundEffect::ArrowFly, 0.2, 0.8},
        {game::SoundEffect::ChangeToArrow, 0.3, 1.0}, {game::SoundEffect::ObstacleButtonActivate, 0.1, 0.5},
        {game::SoundEffect::OnStair, 0.05, 0.4},   {game::SoundEffect::TreasureWin, 0.5, 2.5},
        {game::SoundEffect::OpenTreasure, 0.5, 2.5},
    };
    // The table has 21 rows, so the enum must count 22. An effect added without a row here fails
    // the test instead of going unchecked.
    EXPECT_EQ(table.size() + 1, game::SOUND_EFFECT_COUNT) << "every effect but the boss loop is listed";
    for (const Expected& e : table) {
        std::string name = game::SoundEffectName(e.effect);
        auto clip = engine::AudioClip::LoadFile(SoundFile(name));
        // Fatal because the clip is dereferenced next; the test ends at the first clip that does
        // not load.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GE(clip->Length(), e.minSeconds) << name;
        EXPECT_LE(clip->Length(), e.maxSeconds) << name;
        ExpectAudible(*clip, name);
    }
}

// Each build folder renders its own clips, so builds running side by side never write the
// same files; the game finds them there, and a source tree left with an older build's clips
// would hide them.
TEST(ClipFiles, TheGameFindsTheClipsThisBuildRendered) {
    namespace fs = std::filesystem;
    // Both paths are made canonical, with links and ".." resolved, so that they can be compared as
    // text.
    const fs::path generated = fs::weakly_canonical(CROWDRUN_GENERATED_ASSETS_DIR);
    // An effect, the boss loop and a character clip in a subfolder, so nested names are covered
    // too.
    for (const std::string name : {"GateGrow", "FightBoss", "Characters/Bopper_Normal_1"}) {
        const fs::path file = fs::weakly_canonical(SoundFile(name));
        EXPECT_TRUE(fs::is_regular_file(file)) << name;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. It accepts deeper folders, such as the one the character clips lie in.
        EXPECT_EQ(file.parent_path().string().rfind(generated.string(), 0), 0u)
            << name << " comes from " << file << ", not from this build's " << generated
            << " (delete a leftover assets/Sound/ of an older build)";
    }
    EXPECT_FALSE(fs::exists(fs::path(CROWDRUN_ASSETS_DIR) / "Sound" / "GateGrow.ogg"))
        << "the build writes nothing into the source tree's assets";
}

TEST(ClipFiles, LoopsLastWholeBeatsAndAreAudible) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    const game::PlayerDataAsset* roster = game::PlayerDataAsset::Instance();
    ASSERT_NE(roster, nullptr);
    // The boss loop is the one effect left out of the table of lengths, so it is checked here
    // along with the characters' loops.
    std::vector<std::string> loops = {"FightBoss"};
    for (const auto& character : roster->Data()) {
        ASSERT_FALSE(character.clipNormal.empty()) << character.name;
        // The normal and horror lists must be equally long, so that each normal clip has a
        // counterpart at the same index.
        ASSERT_EQ(character.clipNormal.size(), character.clipHorror.size()) << character.name;
        loops.insert(loops.end(), character.clipNormal.begin(), character.clipNormal.end());
        loops.insert(loops.end(), character.clipHorror.begin(), character.clipHorror.end());
    }
    // Zero means that no character loop has been measured yet; the first one sets the length for
    // the rest.
    double characterLength = 0.0;
    for (const std::string& name : loops) {
        auto clip = engine::AudioClip::LoadFile(SoundFile(name));
        ASSERT_NE(clip, nullptr) << name;
        double beats = clip->Length() / BEAT_SECONDS;
        EXPECT_GE(beats, 3.99) << name;
        // A clip of 2.001 s is 4.002 beats, rounds to 4 and is compared with 2.000 s: 1 ms off,
        // within the tolerance. The check above demands at least four beats, with a little slack
        // for the measured length.
        EXPECT_NEAR(clip->Length(), std::round(beats) * BEAT_SECONDS, LOOP_TOLERANCE) << name;
        ExpectAudible(*clip, name);
        // The boss loop may have a length of its own, as long as it is a whole number of beats.
        if (name != "FightBoss") {
            // One length for every character loop: clips that start together stay together.
            if (characterLength == 0.0)
                characterLength = clip->Length();
            EXPECT_NEAR(clip->Length(), characterLength, 1e-4) << name;
        }
    }
}

// Compares the first character's two clips sample by sample, so a horror clip that is merely a
// copy of the normal one is caught.
TEST(ClipFiles, HorrorLoopsSoundDifferentFromNormalOnes) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    const auto& first = game::PlayerDataAsset::Instance()->Data().front();
    auto normal = engine::AudioClip::LoadFile(SoundFile(first.clipNormal[0]));
    auto horror = engine::AudioClip::LoadFile(SoundFile(first.clipHorror[0]));
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(horror, nullptr);
    // Equal lengths are required before the loop, which uses one index for both clips.
    ASSERT_EQ(normal->Frames(), horror->Frames());
    double difference = 0.0, energy = 0.0;
    for (size_t i = 0; i < normal->Samples().size(); ++i) {
        // The subtraction is done in int, so samples of opposite sign cannot overflow 16 bits.
        double d = (normal->Samples()[i] - horror->Samples()[i]) / 32768.0;
        difference += d * d;
        energy += std::pow(normal->Samples()[i] / 32768.0, 2);
    }
    // Identical clips differ by 0, and a copy at half volume by only 0.25 of the energy, so a mere
    // change of loudness to one half does not pass.
    EXPECT_GT(difference, 0.5 * energy);
}

} // namespace
