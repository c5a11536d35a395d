/*
 * Times three parts of the interface work: finding the topmost element under a point, running a
 * whole frame, and advancing many tweens. The first two share a grid of labelled buttons built by
 * Menu, while the tween case uses bare objects without a canvas. Every benchmark resets the world
 * before and after its loop, so objects from one size do not add to the next.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/loop.h"
#include "engine/core/scene.h"
#include "engine/render/backend.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

using namespace engine;
using namespace engine::ui;

namespace {
// A canvas of `n` labelled buttons in a grid, as a crowded menu or HUD would have.
GameObject* Menu(int n) {
    GameObject* canvas = World::CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < n; ++i) {
        GameObject* b = World::CreateGameObject("Button " + std::to_string(i), canvas);
        auto* rt = b->AddComponent<RectTransform>();
        rt->sizeDelta = {150, 60};
        // Twelve buttons per row, 160 apart across and 70 down. Button 13 is column 1, row 1, at
        // (-740, 430). The row relies on integer division before the cast.
        rt->setAnchoredPosition({-900.0f + 160.0f * (i % 12), 500.0f - 70.0f * static_cast<float>(i / 12)});
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        GameObject* l = World::CreateGameObject("Label", b);
        l->AddComponent<RectTransform>()->sizeDelta = {150, 60};
        // The index makes each label's string different, so labels cannot all share one cached
        // text.
        l->AddComponent<Text>()->text = "按钮 Кнопка " + std::to_string(i);
    }
    return canvas;
}

void BM_RaycastTopMost(benchmark::State& state) {
    Loop::ResetWorld();
    World::CreateScene("Bench");
    Menu(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(RaycastTop({100, 400}));
    Loop::ResetWorld();
}
BENCHMARK(BM_RaycastTopMost)->Arg(24)->Arg(192)->Unit(benchmark::kMicrosecond);

// One whole frame (input, navigation, layout, tweens, drawing) of a menu with every label cached.
void BM_InterfaceFrame(benchmark::State& state) {
    render::Init({});
    Loop::ResetWorld();
    World::CreateScene("Bench");
    Menu(static_cast<int>(state.range(0)));
    // An untimed frame takes the first-use work, such as filling the label cache, out of the
    // measurement.
    Loop::Frame(Loop::kHeadlessDelta);
    for (auto _ : state) Loop::Frame(Loop::kHeadlessDelta);
    Loop::ResetWorld();
}
BENCHMARK(BM_InterfaceFrame)->Arg(24)->Arg(192)->Unit(benchmark::kMicrosecond);

void BM_TweenUpdate(benchmark::State& state) {
    Loop::ResetWorld();
    World::CreateScene("Bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* o = World::CreateGameObject("T");
        tween::ScaleTo(o, 2, 1e9f);  // never ends within the run
    }
    // Calls the tween update directly rather than through a frame, so layout and drawing stay out
    // of the figure.
    for (auto _ : state) tween::Update(0.016f, 0.016f);
    state.SetItemsProcessed(state.iterations() * n);
    Loop::ResetWorld();
}
BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
