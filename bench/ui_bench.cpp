// Cost of the UI each frame: the layout pass and draw list of a busy screen (buttons with
// labels, bars, a popup over it), pointer hit tests, and laying out a changing label (a coin
// counter) whose glyphs are already in the atlas. A frame at 60 fps has 16.7 ms for
// everything; the UI should take well under a millisecond of it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList.h"
#include "engine/core/Runtime.h"
#include "engine/text/TextEngine.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

ui::RectTransform* Rect(Runtime& rt, GameObject* parent, glm::vec2 size, glm::vec2 position) {
    GameObject* go = rt.GetWorld().CreateGameObject("w");
    go->GetTransform().SetParent(&parent->GetTransform(), false);
    auto* r = go->AddComponent<ui::RectTransform>();
    r->sizeDelta = size;
    r->SetAnchoredPosition(position);
    return r;
}

/// `widgets` buttons, each with a label and a filled bar, on one canvas, plus a popup canvas.
void BuildScreen(Runtime& rt, int widgets) {
    GameObject* canvas = rt.GetWorld().CreateGameObject("canvas");
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>();
    for (int i = 0; i < widgets; ++i) {
        glm::vec2 at{static_cast<float>((i % 4) * 250 - 375), static_cast<float>((i / 4) * 120 - 900)};
        ui::RectTransform* b = Rect(rt, canvas, {220, 100}, at);
        b->Owner().AddComponent<ui::Image>();
        b->Owner().AddComponent<ui::Button>();
        ui::RectTransform* label = Rect(rt, &b->Owner(), {0, 0}, {0, 0});
        label->StretchToParent();
        auto* t = label->Owner().AddComponent<ui::Text>();
        t->text = "Level " + std::to_string(i) + " <color=yellow>2.45k</color>";
        t->fontSize = 30;
        ui::RectTransform* bar = Rect(rt, &b->Owner(), {200, 10}, {0, -40});
        auto* fill = bar->Owner().AddComponent<ui::Image>();
        fill->type = ui::ImageType::Filled;
        fill->fillMethod = i % 2 ? ui::FillMethod::Horizontal : ui::FillMethod::Radial360;
        fill->SetFillAmount(0.6f);
    }
    GameObject* popup = rt.GetWorld().CreateGameObject("popup");
    popup->AddComponent<ui::RectTransform>();
    popup->AddComponent<ui::Canvas>()->sortingOrder = 10;
    Rect(rt, popup, {600, 400}, {0, 0})->Owner().AddComponent<ui::Image>();
}

void BM_UiBuildOverlay(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime rt;
    ui::UiSystem& ui = ui::UiSystem::Install(rt);
    BuildScreen(rt, static_cast<int>(state.range(0)));
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        ui.BuildOverlay(list, 540, 960);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["quads"] = static_cast<double>(list.vertices.size() / 4);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiBuildOverlay)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_UiPointerOverUi(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime rt;
    ui::UiSystem& ui = ui::UiSystem::Install(rt);
    BuildScreen(rt, static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        x = x > 540 ? 0 : x + 7;
        benchmark::DoNotOptimize(ui.IsPointerOverUi({x, 100}));
    }
}
BENCHMARK(BM_UiPointerOverUi)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutCounter(benchmark::State& state) {
    Log::SetEcho(false);
    TextEngine engine;
    TextSettings s;
    s.pixelSize = 32;
    s.width = 300;
    s.height = 60;
    s.alignH = TextAlignH::Center;
    int coins = 0;
    for (auto _ : state) {
        coins = (coins + 37) % 100000;
        auto layout = LayoutText(engine, "Get <color=yellow>" + std::to_string(coins) + "</color> coins", s);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}
BENCHMARK(BM_TextLayoutCounter)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
