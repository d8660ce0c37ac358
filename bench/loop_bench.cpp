// Per-frame cost of the engine loop: idle components must cost nothing, ticking ones little,
// and a thousand running tweens (endless yoyo moves) stay well inside a 60 fps frame.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Idle : engine::Component {};

struct Ticker : engine::Component {
    int frames = 0;
    void Update() override {
        ++frames;
        benchmark::DoNotOptimize(frames);
    }
};

template <class C>
void AddComponents(engine::Runtime& rt, int count) {
    for (int i = 0; i < count; ++i)
        rt.GetWorld().CreateGameObject("c")->AddComponent<C>();
}

void AddYoyoMoves(engine::Runtime& rt, int count) {
    for (int i = 0; i < count; ++i) {
        auto* go = rt.GetWorld().CreateGameObject("tweened");
        go->GetTransform().SetPosition({static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)});
        engine::Tweens::DOMove(go->GetTransform(),
                               {static_cast<float>(i % 10), 2.0f, static_cast<float>(i / 10)},
                               0.5f + 0.001f * static_cast<float>(i % 100))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

// Arguments: idle components, ticking components, endless tweens.
void BM_Frame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    AddComponents<Idle>(rt, static_cast<int>(state.range(0)));
    AddComponents<Ticker>(rt, static_cast<int>(state.range(1)));
    AddYoyoMoves(rt, static_cast<int>(state.range(2)));
    rt.RunFrames(3); // first frames: Start, idle components leave the tick lists
    for (auto _ : state)
        rt.Frame(FRAME);
    state.counters["tweens"] = static_cast<double>(engine::TweenManager::Of(rt).ActiveCount());
    state.counters["ticking"] = static_cast<double>(rt.GetWorld().TickCount(0));
}

} // namespace

BENCHMARK(BM_Frame)
    ->ArgNames({"idle", "update", "tweens"})
    ->Args({0, 0, 0})
    ->Args({10000, 0, 0})
    ->Args({10000, 0, 1000})
    ->Args({0, 10000, 0})
    ->Args({0, 0, 1000})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
