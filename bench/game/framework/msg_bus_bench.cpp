// The per-frame bus traffic: a held key with a suffix (Skill/CoolTime) reaching a few listeners,
// and the rarer (topic, event) form that builds its key on each call.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/framework/msg_core.h"

namespace {
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgKey;
using MsgFramework::MsgTopic;

// The bus is handed the address of each listener, and fill lets the benchmark observe that a value
// arrived.
struct Button {
    float fill = 0;
    void OnCoolTime(float v) { fill = v; }
};

// The key is built once before the timed loop, so a pass measures only delivery to the 1, 4 or 16
// listeners.
void BM_InvokeHeldKey(benchmark::State& state) {
    MsgCore<float>::ClearForTests();
    MsgKey key = MsgKey::Build(MsgTopic::Skill, MsgEvent::CoolTime, "Player1");
    // Sized up front and not grown afterwards: Listen receives pointers to the elements, and a
    // reallocation would leave them dangling.
    std::vector<Button> buttons(static_cast<std::size_t>(state.range(0)));
    for (Button& b : buttons) MsgCore<float>::Listen(key, &b, &Button::OnCoolTime);
    float v = 0;
    for (auto _ : state) {
        MsgCore<float>::Invoke(key, v += 0.001f);
        benchmark::DoNotOptimize(buttons.front().fill);
    }
    // Clears the static bus while the buttons still exist, so no listener outlives the vector it
    // points into.
    MsgCore<float>::ClearForTests();
}
BENCHMARK(BM_InvokeHeldKey)->Arg(1)->Arg(4)->Arg(16);

void BM_InvokeTopicEvent(benchmark::State& state) {
    MsgCore<int>::ClearForTests();
    struct Cover {
        int shown = 0;
        void OnShowCover(int) { ++shown; }
    } cover;
    MsgCore<int>::Listen(MsgTopic::MapLoad, MsgEvent::ShowCover, &cover, &Cover::OnShowCover);
    for (auto _ : state) MsgCore<int>::Invoke(MsgTopic::MapLoad, MsgEvent::ShowCover, 0);
    benchmark::DoNotOptimize(cover.shown);
    MsgCore<int>::ClearForTests();
}
BENCHMARK(BM_InvokeTopicEvent);

// Eight other listeners stay on the key, so adding and removing run against a filled list. Each
// pass removes what it added, so the count returns to eight and the cost does not grow with the
// iterations.
void BM_ListenAndRemove(benchmark::State& state) {
    MsgCore<float>::ClearForTests();
    MsgKey key = MsgKey::Build(MsgTopic::Skill, MsgEvent::Progressing, "Player");
    std::vector<Button> others(8);
    for (Button& b : others) MsgCore<float>::Listen(key, &b, &Button::OnCoolTime);
    Button b;
    for (auto _ : state) {
        MsgCore<float>::Listen(key, &b, &Button::OnCoolTime);
        MsgCore<float>::Remove(key, &b, &Button::OnCoolTime);
    }
    MsgCore<float>::ClearForTests();
}
BENCHMARK(BM_ListenAndRemove);

}  // namespace
