// What the sound costs a frame: OpenAL Soft mixing the game's own clips with N sources playing
// at once (music loops, the steps, the boss loop and effects, at uneven pitches so the
// resampler works), measured on the virtual output, which runs the same mixer on the game's
// thread: one game frame of sound (735 samples at 44.1 kHz) per iteration. A sound card's
// output mixes the same way on OpenAL's own thread. Goal: well under 1 ms per frame at 20.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/GameBoot.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The clips a busy moment of a level has sounding: the theme and two gates, the steps, the
// boss loop and the effects that overlap in a fight.
const std::vector<std::string> CLIPS = {
    "Characters/Clank_Normal_1", "Characters/Dizzy_Normal_1", "Characters/Echo_Horror_1", "Run", "FightBoss",
    "UnitDie", "GateGrow", "ArrowFly", "BossHit", "CoinFly", "CoinReward", "Firework", "HitWood", "Jump",
    "CollectHuman", "ButtonClicked", "PrizeOpenedPanel", "Win", "ChangeToArrow", "OnStair",
};

class Mixing {
public:
    explicit Mixing(int sources) {
        engine::Log::SetEcho(false);
        engine::AudioDeviceOptions options;
        options.output = engine::AudioOutput::Virtual;
        _audio = _rt.AddSystem(std::make_unique<engine::AudioSystem>(options));
        engine::RegisterAudioClipLoader(_rt.GetResources(), ".ogg");
        for (int i = 0; i < sources; ++i) {
            auto clip = _rt.GetResources().Load<engine::AudioClip>("Sound/" + CLIPS[static_cast<size_t>(i) % CLIPS.size()]);
            auto* source = _rt.GetWorld().CreateGameObject("source")->AddComponent<engine::AudioSource>();
            source->SetClip(clip);
            source->SetLoop(true); // every source keeps sounding for the whole measurement
            source->SetPitch(0.85f + 0.3f * static_cast<float>(i % 7) / 6.0f);
            source->SetVolume(0.5f + 0.5f * static_cast<float>(i % 3) / 2.0f);
            source->Play();
            _sources.push_back(source);
        }
        _rt.Frame(FRAME);
    }
    engine::Runtime& Runtime() { return _rt; }
    engine::AudioDevice& Device() { return _audio->Device(); }
    int Playing() {
        int playing = 0;
        for (auto* s : _sources)
            playing += s->IsPlaying() ? 1 : 0;
        return playing;
    }

private:
    engine::Runtime _rt{game::GameRuntimeOptions()};
    engine::AudioSystem* _audio = nullptr;
    std::vector<engine::AudioSource*> _sources;
};

// The mixer alone: one frame's worth of samples from every playing source.
void MixOneFrame(benchmark::State& state) {
    Mixing mixing(static_cast<int>(state.range(0)));
    for (auto _ : state)
        mixing.Device().Update(FRAME);
    state.counters["sources_playing"] = mixing.Playing();
    state.counters["samples_per_frame"] = FRAME * mixing.Device().VirtualSampleRate();
}
BENCHMARK(MixOneFrame)->Arg(1)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

// The whole audio share of a game frame: fades, finished voices, unused buffers and the mix.
void AudioFrame(benchmark::State& state) {
    Mixing mixing(static_cast<int>(state.range(0)));
    for (auto _ : state)
        mixing.Runtime().Frame(FRAME);
    state.counters["sources_playing"] = mixing.Playing();
}
BENCHMARK(AudioFrame)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
