/*
 * Resamples one voice and adds it to what the buffer already holds, so voices mixed in turn sum
 * up. MixVoice picks the source of the frames, the clip's own data or a decoding reader, and both
 * loops then blend two neighbouring frames by the fraction of the position. The result tells the
 * caller whether to keep the voice.
 */
#include "engine/audio/voice_mix.h"

#include <cmath>

namespace engine::audio {
namespace {
// A clip in memory: linear interpolation between neighbouring frames.
bool MixMemory(VoicePlay& v, bool looping, float gain, float step, float* out, int frames) {
    const std::vector<float>& d = v.clip->data();
    const int n = v.clip->samples();
    // An empty clip ends at once, even when looping, which also keeps fmod from dividing by zero.
    if (n == 0) return false;
    for (int f = 0; f < frames; ++f) {
        if (v.position >= n) {
            if (!looping) return false;
            // The fraction survives the wrap: in a clip of 1000 frames, 1000.5 becomes 0.5, so the
            // loop has no jump in timing.
            v.position = std::fmod(v.position, static_cast<double>(n));
        }
        // Position 10.25 reads frames 10 and 11 with t 0.25; samples 0 and 1 there give 0.25
        // before gain.
        int i = static_cast<int>(v.position);
        float t = static_cast<float>(v.position - i);
        // The last frame blends into frame 0 when looping and otherwise with itself, so nothing is
        // read past the end.
        int j = i + 1 < n ? i + 1 : (looping ? 0 : i);
        for (int c = 0; c < kChannels; ++c) {
            float a = d[static_cast<std::size_t>(i) * kChannels + c];
            float b = d[static_cast<std::size_t>(j) * kChannels + c];
            out[static_cast<std::size_t>(f) * kChannels + c] += gain * (a + (b - a) * t);
        }
        v.position += step;
    }
    // A voice that reaches its end with the buffer's last frame is reported now, not at the next
    // call.
    return looping || v.position < n;
}

// A streamed clip: the same interpolation over frames its reader decodes on the way.
bool MixStream(VoicePlay& v, bool looping, float gain, float step, float* out, int frames) {
    if (!v.reader) v.reader = v.clip->OpenReader();
    const int n = v.clip->samples();
    if (n == 0 || !v.reader) return false;
    // The file's own rate may differ from the mix's.
    if (v.clip->frequency() != kSampleRate) step = step * static_cast<float>(v.clip->frequency()) / kSampleRate;
    // From here step counts file frames: at pitch 1, a file at half the mix's rate moves 0.5
    // frames per output frame.
    for (int f = 0; f < frames; ++f) {
        if (v.position >= n) {
            if (!looping) return false;
            v.position = std::fmod(v.position, static_cast<double>(n));
        }
        int i = static_cast<int>(v.position);
        float t = static_cast<float>(v.position - i);
        int j = i + 1 < n ? i + 1 : (looping ? 0 : i);
        float al, ar, bl, br;
        v.reader->Frame(i, al, ar);
        v.reader->Frame(j, bl, br);
        out[static_cast<std::size_t>(f) * kChannels] += gain * (al + (bl - al) * t);
        out[static_cast<std::size_t>(f) * kChannels + 1] += gain * (ar + (br - ar) * t);
        v.position += step;
    }
    return looping || v.position < n;
}
}  // namespace

bool MixVoice(VoicePlay& v, bool looping, float gain, float step, float* out, int frames) {
    if (!v.clip) return false;
    return v.clip->streamed() ? MixStream(v, looping, gain, step, out, frames)
                              : MixMemory(v, looping, gain, step, out, frames);
}

}  // namespace engine::audio
