#pragma once
// The one format everything is mixed in: clips are converted to it when they load.
namespace engine::audio {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;  // interleaved left, right

}  // namespace engine::audio
