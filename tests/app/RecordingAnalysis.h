#pragma once
// Measuring a recorded mix against the clips that made it: levels, and where and how strongly
// a known looping clip list sounds in the recording, found by matched filtering on the samples
// (a coarse search on loudness envelopes, then the exact sample).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <sndfile.h>

#include "engine/audio/AudioClip.h"

namespace recording {

/// Mono samples at a rate.
struct Signal {
    std::vector<float> samples;
    int rate = 44100;

    double Seconds() const { return static_cast<double>(samples.size()) / rate; }
    /// The sample index at `seconds`, clamped into the signal.
    long At(double seconds) const {
        return std::clamp(static_cast<long>(std::lround(seconds * rate)), 0L, static_cast<long>(samples.size()));
    }
};

/// Reads a WAV (any sample format libsndfile knows) as float, channels averaged to mono;
/// float files keep samples past full scale, so clipping can be seen.
inline bool ReadWav(const std::string& path, Signal& out, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        error = sf_strerror(nullptr);
        return false;
    }
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    out.rate = info.samplerate;
    out.samples.assign(static_cast<size_t>(got), 0.0f);
    for (sf_count_t i = 0; i < got; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < info.channels; ++c)
            sum += interleaved[static_cast<size_t>(i * info.channels + c)];
        out.samples[static_cast<size_t>(i)] = sum / static_cast<float>(info.channels);
    }
    return true;
}

/// A clip as floats in [-1, 1] (stereo clips averaged).
inline Signal FromClip(const engine::AudioClip& clip) {
    Signal s;
    s.rate = clip.SampleRate();
    const int channels = std::max(clip.Channels(), 1);
    const auto& pcm = clip.Samples();
    s.samples.resize(pcm.size() / static_cast<size_t>(channels));
    for (size_t i = 0; i < s.samples.size(); ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += static_cast<float>(pcm[i * static_cast<size_t>(channels) + static_cast<size_t>(c)]) / 32768.0f;
        s.samples[i] = sum / static_cast<float>(channels);
    }
    return s;
}

/// The signals one after the other (a clip list played through).
inline Signal Concat(const std::vector<Signal>& parts) {
    Signal s;
    if (!parts.empty())
        s.rate = parts.front().rate;
    for (const Signal& p : parts)
        s.samples.insert(s.samples.end(), p.samples.begin(), p.samples.end());
    return s;
}

/// The sum of two signals of one rate (the longer one's length).
inline Signal Sum(const Signal& a, const Signal& b) {
    Signal s = a.samples.size() >= b.samples.size() ? a : b;
    const Signal& other = a.samples.size() >= b.samples.size() ? b : a;
    for (size_t i = 0; i < other.samples.size(); ++i)
        s.samples[i] += other.samples[i];
    return s;
}

/// The second difference x[n] - 2 x[n-1] + x[n-2] (read round for a looping cycle): a steep
/// high-pass (about -58 dB at 160 Hz, -31 dB at 1.2 kHz, -10 dB at 4 kHz) that keeps the
/// music's hats, snares, voice and overtones and drops the footsteps' low thud and click. Being
/// linear, it leaves the gain of a clip in a mix as it was, so matching works on filtered
/// copies of the recording and the clips alike.
inline Signal SecondDifference(const Signal& x, bool cyclic) {
    Signal y;
    y.rate = x.rate;
    const size_t n = x.samples.size();
    y.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        auto at = [&](size_t back) -> float {
            if (i >= back)
                return x.samples[i - back];
            return cyclic ? x.samples[n + i - back] : 0.0f;
        };
        y.samples[i] = at(0) - 2.0f * at(1) + at(2);
    }
    return y;
}

inline double Rms(const Signal& x, double from, double to) {
    const long a = x.At(from), b = x.At(to);
    double sum = 0.0;
    for (long i = a; i < b; ++i)
        sum += static_cast<double>(x.samples[static_cast<size_t>(i)]) * x.samples[static_cast<size_t>(i)];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

inline double Peak(const Signal& x, double from, double to) {
    double peak = 0.0;
    for (long i = x.At(from); i < x.At(to); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(x.samples[static_cast<size_t>(i)])));
    return peak;
}

inline double Db(double rms) { return 20.0 * std::log10(std::max(rms, 1e-12)); }

/// The first time at or after `from` where the signal's magnitude exceeds `threshold`; negative
/// when it never does.
inline double FirstAbove(const Signal& x, double from, float threshold) {
    for (long i = x.At(from); i < static_cast<long>(x.samples.size()); ++i)
        if (std::fabs(x.samples[static_cast<size_t>(i)]) > threshold)
            return static_cast<double>(i) / x.rate;
    return -1.0;
}

/// A looping clip list heard in the recording: its first sample sounded at recording time
/// `start` (and again every cycle), scaled by `gain`.
struct Loop {
    const Signal* cycle = nullptr;
    double start = 0.0;
    double gain = 1.0;

    /// The loop's sample at recording index `i`.
    float At(long i, int rate) const {
        const long n = static_cast<long>(cycle->samples.size());
        long k = (i - std::lround(start * rate)) % n;
        if (k < 0)
            k += n;
        return static_cast<float>(gain) * cycle->samples[static_cast<size_t>(k)];
    }
};

/// The recording over [from, to) less the loops already accounted for.
inline std::vector<double> Residual(const Signal& x, const std::vector<Loop>& known, double from, double to) {
    std::vector<double> e;
    for (long i = x.At(from); i < x.At(to); ++i) {
        double v = x.samples[static_cast<size_t>(i)];
        for (const Loop& l : known)
            v -= l.At(i, x.rate);
        e.push_back(v);
    }
    return e;
}

/// Least-squares gain of `loop` (taken at gain 1) in the recording less `known` over
/// [from, to): about 1 while the loop sounds as placed, about 0 while it is silent.
inline double GainOf(const Signal& x, const std::vector<Loop>& known, Loop loop, double from, double to) {
    loop.gain = 1.0;
    const std::vector<double> e = Residual(x, known, from, to);
    double xy = 0.0, yy = 0.0;
    const long a = x.At(from);
    for (size_t j = 0; j < e.size(); ++j) {
        double y = loop.At(a + static_cast<long>(j), x.rate);
        xy += e[j] * y;
        yy += y * y;
    }
    return yy > 0.0 ? xy / yy : 0.0;
}

/// Normalised correlation of the recording less `known` over [from, to) with `loop`.
inline double CorrelationWith(const Signal& x, const std::vector<Loop>& known, Loop loop, double from, double to) {
    loop.gain = 1.0;
    const std::vector<double> e = Residual(x, known, from, to);
    double xy = 0.0, xx = 0.0, yy = 0.0;
    const long a = x.At(from);
    for (size_t j = 0; j < e.size(); ++j) {
        double y = loop.At(a + static_cast<long>(j), x.rate);
        xy += e[j] * y;
        xx += e[j] * e[j];
        yy += y * y;
    }
    return xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
}

/// Where `cycle` (a looping clip list) stands in the recording less `known`, measured over
/// [from, from + seconds): the start time of the placement that matches best, and its
/// normalised correlation. The search covers the whole cycle: every placement is scored on
/// both signals box-filtered down to an eighth of the rate, then the best few dozen are refined on
/// the samples themselves.
inline Loop FindLoop(const Signal& x, const std::vector<Loop>& known, const Signal& cycle, double from,
                     double seconds, double* correlation = nullptr) {
    constexpr long D = 8, BOX = 8;
    const long n = static_cast<long>(cycle.samples.size());
    const std::vector<double> e = Residual(x, known, from, from + seconds);
    const long wn = static_cast<long>(e.size()) / D, cn = n / D;
    std::vector<double> ew(static_cast<size_t>(wn)), cw(static_cast<size_t>(cn));
    // Boxes of BOX samples every D: wide enough that the correlation peak of the filtered
    // music spans more than one step of the grid.
    for (long i = 0; i < wn; ++i)
        for (long k = 0; k < BOX && i * D + k < static_cast<long>(e.size()); ++k)
            ew[static_cast<size_t>(i)] += e[static_cast<size_t>(i * D + k)];
    for (long i = 0; i < cn; ++i)
        for (long k = 0; k < BOX; ++k)
            cw[static_cast<size_t>(i)] += cycle.samples[static_cast<size_t>((i * D + k) % n)];
    double ee = 0.0;
    for (double v : ew)
        ee += v * v;
    // Energy of every window of the decimated cycle, kept up to date as the window slides.
    double cc = 0.0;
    for (long j = 0; j < wn; ++j)
        cc += cw[static_cast<size_t>(j % cn)] * cw[static_cast<size_t>(j % cn)];
    std::vector<std::pair<double, long>> scores;
    scores.reserve(static_cast<size_t>(cn));
    for (long lag = 0; lag < cn; ++lag) {
        double xy = 0.0;
        for (long j = 0; j < wn; ++j)
            xy += ew[static_cast<size_t>(j)] * cw[static_cast<size_t>((lag + j) % cn)];
        scores.emplace_back(ee > 0 && cc > 0 ? xy / std::sqrt(ee * cc) : 0.0, lag);
        const double out = cw[static_cast<size_t>(lag % cn)], in = cw[static_cast<size_t>((lag + wn) % cn)];
        cc += in * in - out * out;
    }
    std::sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const long checkN = static_cast<long>(e.size());
    auto sampleScore = [&](long offset) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (long j = 0; j < checkN; ++j) {
            long k = ((offset + j) % n + n) % n;
            double c = cycle.samples[static_cast<size_t>(k)];
            xy += e[static_cast<size_t>(j)] * c;
            xx += e[static_cast<size_t>(j)] * e[static_cast<size_t>(j)];
            yy += c * c;
        }
        return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
    };
    double best = -2.0;
    long bestOffset = 0;
    std::vector<long> tried;
    for (const auto& [score, lag] : scores) {
        if (tried.size() >= 48)
            break;
        if (std::any_of(tried.begin(), tried.end(), [&](long t) {
                long d = std::labs(t - lag);
                return std::min(d, cn - d) <= 4;
            }))
            continue;
        tried.push_back(lag);
        for (long o = lag * D - 2 * D; o <= lag * D + 2 * D; ++o) {
            double s = sampleScore(o);
            if (s > best) {
                best = s;
                bestOffset = o;
            }
        }
    }
    if (correlation != nullptr)
        *correlation = best;
    Loop found;
    found.cycle = &cycle;
    // The cycle's sample `bestOffset` sounds at `from`, so its first sample sounded that long before.
    found.start = from - static_cast<double>(bestOffset) / x.rate;
    return found;
}

/// Like FindLoop, but only placements starting within `radius` seconds of `expectedStart` (the
/// loop followed from an earlier measurement), searched coarse to fine on the samples of the
/// window's first `checkSeconds`.
inline Loop FindLoopNear(const Signal& x, const std::vector<Loop>& known, const Signal& cycle, double from,
                         double checkSeconds, double expectedStart, double radius, double* correlation = nullptr) {
    const std::vector<double> e = Residual(x, known, from, from + checkSeconds);
    const long n = static_cast<long>(cycle.samples.size());
    auto score = [&](long offset, long step) {
        // Every `step`-th sample, each the sum of the `step` samples from it: at a step of 1 the
        // exact correlation, at larger steps a box-filtered one whose peak is wide enough to be
        // found on a grid of D samples.
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (size_t j = 0; j + static_cast<size_t>(step) <= e.size(); j += static_cast<size_t>(step)) {
            double a = 0.0, c = 0.0;
            for (long k = 0; k < step; ++k) {
                a += e[j + static_cast<size_t>(k)];
                c += cycle.samples[static_cast<size_t>((((offset + static_cast<long>(j) + k) % n) + n) % n)];
            }
            xy += a * c;
            xx += a * a;
            yy += c * c;
        }
        return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
    };
    const long centre = std::lround((from - expectedStart) * x.rate);
    const long reach = std::lround(radius * x.rate);
    // The filtered music's correlation peak is a few samples wide: every placement is tried on
    // the window's first 0.3 s, and the best few on the whole window.
    const size_t shortN = std::min(e.size(), static_cast<size_t>(0.3 * x.rate));
    auto shortScore = [&](long offset) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (size_t j = 0; j < shortN; ++j) {
            double c = cycle.samples[static_cast<size_t>((((offset + static_cast<long>(j)) % n) + n) % n)];
            xy += e[j] * c;
            xx += e[j] * e[j];
            yy += c * c;
        }
        return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
    };
    std::vector<std::pair<double, long>> scores;
    for (long o = centre - reach; o <= centre + reach; ++o)
        scores.emplace_back(shortScore(o), o);
    std::partial_sort(scores.begin(), scores.begin() + std::min<size_t>(scores.size(), 8), scores.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    long best = centre;
    double bestScore = -2.0;
    for (size_t i = 0; i < std::min<size_t>(scores.size(), 8); ++i) {
        double s = score(scores[i].second, 1);
        if (s > bestScore) {
            bestScore = s;
            best = scores[i].second;
        }
    }
    if (correlation != nullptr)
        *correlation = bestScore;
    Loop found;
    found.cycle = &cycle;
    found.start = from - static_cast<double>(best) / x.rate;
    return found;
}

/// The clip boundary of `loop` nearest `t`, for a loop of clips `clipSeconds` long each.
inline double NearestClipStart(const Loop& loop, double t, double clipSeconds) {
    return loop.start + std::round((t - loop.start) / clipSeconds) * clipSeconds;
}

/// The first clip boundary of `loop` after `t`.
inline double NextClipStart(const Loop& loop, double t, double clipSeconds) {
    return loop.start + (std::floor((t - loop.start) / clipSeconds) + 1.0) * clipSeconds;
}

} // namespace recording
