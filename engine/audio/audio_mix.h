#pragma once
// Our own mix of every playing source, in the mixing format. The device pulls from it once a frame
// on the main thread (see audio_device.h); tests call it directly to read what would be heard.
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
}  // namespace detail

}  // namespace engine::audio
