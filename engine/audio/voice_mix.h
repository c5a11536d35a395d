#pragma once
// One clip playing and how it is added into a mix. The end-of-frame mix (headless) and the sound
// device's own thread run the same arithmetic, so both sound the same.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

struct VoicePlay {
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // in frames of the clip, fractional while resampling
    // A streamed clip's reader, opened on first use; whoever mixes the voice uses it.
    std::shared_ptr<StreamReader> reader;
};

// Adds a voice into an interleaved stereo buffer, `step` clip frames per output frame at the
// mixing rate (pitch), and moves it on; false once it has reached its end (never when looping).
bool MixVoice(VoicePlay& v, bool looping, float gain, float step, float* out, int frames);

// What the game thread tells the device thread about one voice each frame.
struct VoiceState {
    std::uint64_t id = 0;     // unique for the life of the process
    std::uint32_t epoch = 0;  // raised when the game starts or moves the voice: then `play.position` holds
    VoicePlay play;
    bool looping = false;
    bool paused = false;
    float gain = 1, step = 1;
};
// What the device thread tells back: where a voice is and whether it ended.
struct VoiceReport {
    std::uint64_t id = 0;
    std::uint32_t epoch = 0;
    double position = 0;
    bool ended = false;
};

}  // namespace engine::audio
