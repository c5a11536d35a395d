#include "engine/audio/audio_mix.h"

#include <algorithm>

#include "engine/audio/audio_format.h"
#include "engine/audio/audio_source.h"

namespace engine::audio {
namespace {
// In creation order, so a mix sums in a fixed order and its result is exact from run to run.
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}
}  // namespace

void MixInto(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * kChannels, 0.0f);
    for (AudioSource* s : Sources())
        if (s->isActiveAndEnabled()) s->MixInto(out, frames);
}

std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<std::size_t>(std::max(0, frames)) * kChannels);
    MixInto(out.data(), frames);
    return out;
}

namespace detail {
void AddSource(AudioSource* source) { Sources().push_back(source); }
void RemoveSource(AudioSource* source) { std::erase(Sources(), source); }
const std::vector<AudioSource*>& AllSources() { return Sources(); }
}  // namespace detail

}  // namespace engine::audio
