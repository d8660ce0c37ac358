#pragma once
// Measuring a recorded mix against the clips that made it: levels, and where and how strongly
// a known looping clip list sounds in the recording, found by matched filtering on the samples
// (an exact correlation at every offset of the clip list, through the FFT).

#include <algorithm>
#include <cmath>
#include <complex>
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

/// In-place radix-2 FFT of `a` (its size a power of two); `inverse` gives the unscaled inverse.
inline void Fft(std::vector<std::complex<double>>& a, bool inverse) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2.0 * 3.14159265358979323846 / static_cast<double>(len) * (inverse ? 1.0 : -1.0);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

/// The normalised correlation of `e` with the looping `cycle` read from every offset: entry `o`
/// compares e[j] with cycle[(o + j) mod n]. Exact on every sample (through the FFT), so no
/// placement is passed over: the filtered music's correlation peak is only a few samples wide,
/// and the beat every half second gives a coarse search many near-equal candidates.
inline std::vector<double> CorrelationAtEveryOffset(const std::vector<double>& e, const Signal& cycle) {
    const size_t n = cycle.samples.size(), wn = e.size();
    std::vector<double> out(n, 0.0);
    if (n == 0 || wn == 0)
        return out;
    size_t m = 1;
    while (m < n + wn)
        m <<= 1;
    std::vector<std::complex<double>> c(m), w(m);
    std::vector<double> energy(n + wn + 1, 0.0); // prefix sums of the cycle's squares, read round
    for (size_t k = 0; k < n + wn; ++k) {
        const double v = cycle.samples[k % n];
        c[k] = v;
        energy[k + 1] = energy[k] + v * v;
    }
    double ee = 0.0;
    for (size_t j = 0; j < wn; ++j) {
        w[j] = e[j];
        ee += e[j] * e[j];
    }
    Fft(c, false);
    Fft(w, false);
    for (size_t k = 0; k < m; ++k)
        c[k] *= std::conj(w[k]);
    Fft(c, true);
    for (size_t o = 0; o < n; ++o) {
        const double cc = energy[o + wn] - energy[o];
        out[o] = ee > 0.0 && cc > 0.0 ? c[o].real() / static_cast<double>(m) / std::sqrt(ee * cc) : 0.0;
    }
    return out;
}

/// Where `cycle` (a looping clip list) stands in the recording less `known`, measured over
/// [from, from + seconds): the start time of the placement that matches best over the whole
/// cycle, and its normalised correlation.
inline Loop FindLoop(const Signal& x, const std::vector<Loop>& known, const Signal& cycle, double from,
                     double seconds, double* correlation = nullptr) {
    const std::vector<double> scores = CorrelationAtEveryOffset(Residual(x, known, from, from + seconds), cycle);
    const auto best = std::max_element(scores.begin(), scores.end());
    if (correlation != nullptr)
        *correlation = best != scores.end() ? *best : 0.0;
    Loop found;
    found.cycle = &cycle;
    // The cycle's sample `offset` sounds at `from`, so its first sample sounded that long before.
    found.start = from - static_cast<double>(best - scores.begin()) / x.rate;
    return found;
}

/// Like FindLoop, but only placements starting within `radius` seconds of `expectedStart` (the
/// loop followed from an earlier measurement), measured over [from, from + checkSeconds).
inline Loop FindLoopNear(const Signal& x, const std::vector<Loop>& known, const Signal& cycle, double from,
                         double checkSeconds, double expectedStart, double radius, double* correlation = nullptr) {
    const std::vector<double> scores = CorrelationAtEveryOffset(Residual(x, known, from, from + checkSeconds), cycle);
    const long n = static_cast<long>(cycle.samples.size());
    const long centre = std::lround((from - expectedStart) * x.rate);
    const long reach = std::lround(radius * x.rate);
    long best = centre;
    double bestScore = -2.0;
    for (long o = centre - reach; n > 0 && o <= centre + reach; ++o) {
        const double s = scores[static_cast<size_t>(((o % n) + n) % n)];
        if (s > bestScore) {
            bestScore = s;
            best = o;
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
