#pragma once
// Our own mix of every playing source, in the mixing format, made on the game thread: the null
// device (headless) takes it once a frame (see audio_device.h); tests call it directly to read
// what would be heard. A sound device mixes the same voices on its own thread instead.
#include <vector>

namespace engine {
class AudioSource;
}

namespace engine::audio {

// Replaces out (interleaved stereo, frames long) with the sum of every source and moves them on.
void MixInto(float* out, int frames);
std::vector<float> Mix(int frames);

namespace detail {
// Sources register for their whole life; the mix skips those that are silent.
void AddSource(AudioSource* source);
void RemoveSource(AudioSource* source);
// Every live source in creation order.
const std::vector<AudioSource*>& AllSources();
}  // namespace detail

}  // namespace engine::audio
