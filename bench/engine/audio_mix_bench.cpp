// What one frame's mix costs: 735 frames (1/60 s) of N sources, each a looping voice at a non-unit
// pitch (so every sample is interpolated) through a mixer group. One-shots cost the same per voice.
#include <benchmark/benchmark.h>

#include "engine/audio/audio_mix.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/loop.h"
#include "engine/core/scene.h"

namespace {
void BM_MixOneFrame(benchmark::State& state) {
    engine::Loop::ResetWorld();
    engine::World::CreateScene("Bench");
    auto mixer = engine::AudioMixer::FromJson(
        engine::Json::parse(R"({"groups": [{"name": "Master"}, {"name": "Effect", "parent": "Master"}]})"), "bench");
    auto group = engine::AudioMixer::Group(mixer, "Effect");
    auto clip = engine::AudioClip::Create("tone", 44100);
    std::vector<float> data(44100 * 2);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(i % 200) / 200.0f - 0.5f;
    clip->SetData(data);
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = engine::World::CreateGameObject("Source")->AddComponent<engine::AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->pitch = 1.1f;
        s->outputAudioMixerGroup = group;
        s->Play();
    }
    std::vector<float> out(735 * 2);
    for (auto _ : state) {
        engine::audio::MixInto(out.data(), 735);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 735);
    engine::Loop::ResetWorld();
}
BENCHMARK(BM_MixOneFrame)->Arg(1)->Arg(11)->Arg(40);
}  // namespace
