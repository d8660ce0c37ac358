#include "EffectSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace tools {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// A fixed-seed noise source, so every build renders the same files.
class Noise {
public:
    float Next() {
        _state = _state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(static_cast<int32_t>(_state >> 32)) / 2147483648.0f;
    }

private:
    uint64_t _state = 0x2545F4914F6CDD1DULL;
};

// Frames of `seconds`; `voice(t, i)` gives each sample.
std::vector<float> Make(double seconds, int rate, const std::function<float(double, size_t)>& voice) {
    std::vector<float> out(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = voice(static_cast<double>(i) / rate, i);
    return out;
}

// A sine whose frequency glides exponentially from `from` to `to` Hz over `seconds`.
std::vector<float> Sweep(double seconds, double from, double to, double decay, int rate, double harmonics = 0.0) {
    double phase = 0.0;
    return Make(seconds, rate, [=](double t, size_t) mutable {
        double f = from * std::pow(to / from, t / seconds);
        phase += TWO_PI * f / rate;
        double attack = std::min(1.0, t / 0.005);
        double s = std::sin(phase) + harmonics * std::sin(2.0 * phase) + 0.5 * harmonics * std::sin(3.0 * phase);
        return static_cast<float>(attack * std::exp(-decay * t) * s);
    });
}

// Karplus-Strong string: a noise burst fed through a damped delay line.
std::vector<float> Pluck(double seconds, double hz, double damping, int rate) {
    Noise noise;
    std::vector<float> line(static_cast<size_t>(rate / hz));
    for (float& v : line)
        v = noise.Next();
    size_t at = 0;
    return Make(seconds, rate, [&](double t, size_t) {
        size_t next = (at + 1) % line.size();
        float out = line[at];
        line[at] = static_cast<float>(damping * 0.5 * (line[at] + line[next]));
        at = next;
        return static_cast<float>(out * std::min(1.0, (seconds - t) / 0.01));
    });
}

// Noise through a two-pole resonator at `hz`, decaying at `decay` per second.
std::vector<float> Knock(double seconds, double hz, double q, double decay, int rate) {
    Noise noise;
    double r = std::exp(-TWO_PI * hz / (q * rate));
    double c = 2.0 * r * std::cos(TWO_PI * hz / rate);
    double y1 = 0.0, y2 = 0.0;
    return Make(seconds, rate, [&](double t, size_t) {
        double x = noise.Next() * std::exp(-decay * t);
        double y = x + c * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    });
}

std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b, float gainB, size_t offset = 0) {
    if (a.size() < b.size() + offset)
        a.resize(b.size() + offset, 0.0f);
    for (size_t i = 0; i < b.size(); ++i)
        a[i + offset] += gainB * b[i];
    return a;
}

} // namespace

const std::vector<std::string>& SynthesisedEffectNames() {
    static const std::vector<std::string> NAMES = {
        "GateGrow",  "UnitDie",  "ArrowFly", "ChangeToArrow", "Jump",        "BossHit",       "ObstacleButtonActivate",
        "HitWood",   "CoinFly",  "OnStair",  "Firework",      "CollectHuman", "ButtonClicked", "Run"};
    return NAMES;
}

std::vector<float> SynthesiseEffect(const std::string& name, int rate) {
    if (name == "GateGrow") // a bright rising whoosh: the crowd gets bigger
        return Mix(Sweep(0.45, 320.0, 1280.0, 4.0, rate, 0.4), Sweep(0.45, 480.0, 1920.0, 6.0, rate), 0.4f);
    if (name == "UnitDie") // a short falling pop; the manager's pitch climb makes a series rise
        return Mix(Sweep(0.16, 700.0, 160.0, 22.0, rate, 0.3), Knock(0.08, 1800.0, 4.0, 60.0, rate), 0.3f);
    if (name == "ArrowFly") { // breathy noise that swells and fades like a passing arrow
        Noise noise;
        double low = 0.0;
        return Make(0.5, rate, [&](double t, size_t) {
            low += 0.08 * (noise.Next() - low);
            return static_cast<float>(std::sin(3.14159 * t / 0.5) * low * 4.0);
        });
    }
    if (name == "ChangeToArrow") { // a shimmering upward arpeggio
        std::vector<float> out;
        const double notes[] = {523.25, 659.25, 783.99, 1046.5};
        for (int i = 0; i < 4; ++i)
            out = Mix(out, Sweep(0.3, notes[i], notes[i] * 1.01, 9.0, rate, 0.2), 0.7f,
                      static_cast<size_t>(i * 0.07 * rate));
        return out;
    }
    if (name == "Jump") { // a springy boing
        double phase = 0.0;
        return Make(0.42, rate, [&](double t, size_t) {
            double f = 180.0 + 520.0 * (t / 0.42) + 40.0 * std::sin(TWO_PI * 18.0 * t);
            phase += TWO_PI * f / rate;
            return static_cast<float>(std::exp(-5.0 * t) * std::sin(phase) * std::min(1.0, t / 0.004));
        });
    }
    if (name == "BossHit") // a heavy thump with a crack on top
        return Mix(Sweep(0.35, 140.0, 45.0, 10.0, rate, 0.6), Knock(0.2, 2500.0, 1.5, 30.0, rate), 0.5f);
    if (name == "ObstacleButtonActivate") // a click and a confirming beep
        return Mix(Knock(0.03, 3000.0, 3.0, 150.0, rate), Sweep(0.22, 880.0, 880.0, 12.0, rate, 0.2), 0.6f,
                   static_cast<size_t>(0.02 * rate));
    if (name == "HitWood") // hollow wooden knocks
        return Mix(Knock(0.3, 420.0, 12.0, 18.0, rate), Knock(0.3, 950.0, 10.0, 25.0, rate), 0.6f);
    if (name == "CoinFly") // a two-tone ding
        return Mix(Sweep(0.09, 1318.5, 1318.5, 20.0, rate, 0.1), Sweep(0.2, 1760.0, 1760.0, 14.0, rate, 0.1),
                   1.0f, static_cast<size_t>(0.06 * rate));
    if (name == "OnStair") // a soft blip when the crowd stops on a stair
        return Sweep(0.16, 660.0, 520.0, 16.0, rate, 0.2);
    if (name == "Firework") { // a launch whistle, a bang and crackles
        std::vector<float> out = Sweep(0.5, 900.0, 2200.0, 1.0, rate);
        for (float& v : out)
            v *= 0.25f;
        out = Mix(out, Knock(1.0, 180.0, 0.8, 5.0, rate), 1.0f, static_cast<size_t>(0.5 * rate));
        Noise pick;
        for (int i = 0; i < 24; ++i) {
            double at = 0.7 + 0.5 * (0.5 + 0.5 * pick.Next());
            out = Mix(out, Knock(0.03, 3500.0, 2.0, 120.0, rate), 0.5f, static_cast<size_t>(at * rate));
        }
        return out;
    }
    if (name == "CollectHuman") // a plucked note; callers raise its pitch step by step
        return Pluck(0.25, 440.0, 0.996, rate);
    if (name == "ButtonClicked") // a crisp tap
        return Mix(Knock(0.05, 2200.0, 6.0, 90.0, rate), Sweep(0.05, 1500.0, 1200.0, 60.0, rate), 0.5f);
    if (name == "Run") // one footstep on the road; the manager repeats it every 0.28 s
        return Mix(Knock(0.12, 160.0, 2.0, 40.0, rate), Knock(0.06, 1200.0, 1.0, 80.0, rate), 0.35f);
    return {};
}

} // namespace tools
