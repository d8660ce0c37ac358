// The recording's yardstick on a mix whose placements are known: a clip list of three clips
// that share one beat every half second (as the game's character loops do), placed at an odd
// sample, under footsteps-like noise. The beat makes many placements nearly as good as the
// true one; the search must still land on the exact sample.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "RecordingAnalysis.h"

namespace {

using recording::Loop;
using recording::Signal;

constexpr int RATE = 8000; // small enough to build quickly; the search is rate-blind
constexpr double CLIP = 4.0;

// Three clips: the same decaying click on every half second, and over it a tone that differs
// from clip to clip and from half to half only a little.
Signal Cycle() {
    Signal s;
    s.rate = RATE;
    const int n = static_cast<int>(3 * CLIP * RATE);
    s.samples.resize(static_cast<size_t>(n));
    std::mt19937 noise(7);
    std::normal_distribution<float> hiss(0.0f, 0.02f);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double sinceBeat = std::fmod(t, 0.5);
        const int clip = static_cast<int>(t / CLIP);
        const double beat = 0.8 * std::exp(-sinceBeat * 40.0) * std::sin(2.0 * 3.14159265 * 180.0 * sinceBeat);
        const double tone = 0.1 * std::sin(2.0 * 3.14159265 * (330.0 + 20.0 * clip + 3.0 * std::floor(t / 2.0)) * t);
        s.samples[static_cast<size_t>(i)] = static_cast<float>(beat + tone) + hiss(noise);
    }
    return s;
}

// The cycle started at `start` seconds into 20 s of recording, plus steps-like thumps.
Signal Recording(const Signal& cycle, double start, double gain) {
    Signal r;
    r.rate = RATE;
    r.samples.assign(static_cast<size_t>(20 * RATE), 0.0f);
    Loop l;
    l.cycle = &cycle;
    l.start = start;
    l.gain = gain;
    for (long i = r.At(start); i < static_cast<long>(r.samples.size()); ++i)
        r.samples[static_cast<size_t>(i)] = l.At(i, RATE);
    for (double step = start; step < 20.0; step += 0.28)
        for (long i = r.At(step); i < std::min<long>(r.At(step + 0.03), static_cast<long>(r.samples.size())); ++i)
            r.samples[static_cast<size_t>(i)] += 0.05f * std::sin(static_cast<float>(i - r.At(step)) * 0.05f);
    return r;
}

} // namespace

TEST(RecordingAnalysis, FindsTheExactSampleOfALoopWhoseBeatRepeatsEveryHalfSecond) {
    const Signal cycle = Cycle();
    const double starts[] = {1.23456, 3.0001, 0.7777};
    for (double start : starts) {
        const Signal rec = Recording(cycle, start, 0.5);
        for (double from : {start + 0.3, start + 5.1, start + 9.7}) {
            double match = 0.0;
            const Loop found = recording::FindLoop(rec, {}, cycle, from, 1.2, &match);
            // Placements a whole cycle apart are the same placement.
            const double off = std::remainder(found.start - start, 3 * CLIP);
            EXPECT_LT(std::fabs(off), 1.0 / RATE) << "start " << start << " from " << from;
            EXPECT_GT(match, 0.95);
            EXPECT_NEAR(recording::GainOf(rec, {}, found, from, from + 1.2), 0.5, 0.02);
        }
    }
}

TEST(RecordingAnalysis, FindLoopNearKeepsToItsRadiusAndFindsTheSampleInsideIt) {
    const Signal cycle = Cycle();
    const double start = 2.34567;
    const Signal rec = Recording(cycle, start, 1.0);
    double match = 0.0;
    // Searched around a guess a few milliseconds off: the true sample.
    Loop near = recording::FindLoopNear(rec, {}, cycle, 8.0, 1.0, start + 0.004, 0.01, &match);
    EXPECT_LT(std::fabs(near.start - start), 1.0 / RATE);
    EXPECT_GT(match, 0.95);
    // Searched around a guess half a clip off, with a radius that does not reach the truth: the
    // answer stays within the radius (the other half of the clip, which matches less).
    Loop other = recording::FindLoopNear(rec, {}, cycle, 8.0, 1.0, start + CLIP / 2.0, 0.05, &match);
    EXPECT_LE(std::fabs(other.start - (start + CLIP / 2.0)), 0.05 + 1.0 / RATE);
    EXPECT_LT(match, 0.95);
}
