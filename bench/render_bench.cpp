// Rendering cost of the instanced crowd: whole frames of the render test scene (road, gate,
// flip-book stickmen in two colours) with the OpenGL renderer in a hidden window, and the
// frame description alone with the null renderer. Counters report draw calls per frame,
// which must stay flat as the crowd grows. Run the OpenGL part under Xvfb for Mesa's software
// renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 540x960x24" build/bench/render_bench
// Without a display the OpenGL benchmarks say so and are skipped.
#include <GL/gl.h>

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/content/RenderTestScene.h"
#include "engine/core/Runtime.h"

namespace {

void Report(benchmark::State& state, const engine::RenderSystem& rs) {
    const engine::FrameStats& s = rs.LastStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = s.triangles;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

/// One whole frame (game update, flip-books, frame description, OpenGL draw) until the GPU
/// (llvmpipe's threads under Xvfb) has finished it.
void BM_GlFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Window window;
    engine::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    if (!window.Open(options, error)) {
        state.SkipWithError(("no OpenGL window, skipped: " + error).c_str());
        return;
    }
    auto backend = std::make_unique<engine::GlRenderBackend>();
    if (!backend->Initialize(window.ShaderDialect(), error)) {
        state.SkipWithError(("the OpenGL renderer did not start, skipped: " + error).c_str());
        return;
    }
    state.SetLabel(window.Description());
    engine::Runtime rt;
    auto* rs = rt.AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
    game::BuildRenderTestScene(rt, static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) // uploads and first-frame work out of the measurement
        rt.Frame(1.0f / 60.0f);
    glFinish();
    for (auto _ : state) {
        rt.Frame(1.0f / 60.0f);
        glFinish();
        window.SwapBuffers();
    }
    Report(state, *rs);
}
BENCHMARK(BM_GlFrame)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The CPU side alone: game update, flip-books and the frame description with its batching.
void BM_NullFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    auto* rs =
        rt.AddSystem(std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>()));
    game::BuildRenderTestScene(rt, static_cast<int>(state.range(0)));
    rt.Frame(1.0f / 60.0f);
    for (auto _ : state)
        rt.Frame(1.0f / 60.0f);
    Report(state, *rs);
}
BENCHMARK(BM_NullFrame)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
