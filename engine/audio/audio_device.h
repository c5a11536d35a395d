#pragma once
// The sound output. With a sound device, SDL's audio thread mixes in its callback: at the end of
// every frame the game thread posts the state of every voice (clip, position when it was started or
// moved, gain, pitch, loop, pause) through a briefly locked exchange, and takes back where each
// voice got to and which ended. Sources live on the game thread only; the device thread keeps its
// own copy of the voices, so a long frame (a level build, a scene load) never gaps the sound.
// Headless, the null device mixes on the game thread exactly the frame's real time (735 frames at
// 1/60 s) and drops it, so sounds end on the same frame in every headless run. Without Init the
// null device is in use. Both end in the master limiter (master_limiter.h): nothing leaves at
// full scale.
#include <vector>

#include "engine/audio/master_limiter.h"

namespace engine::audio {

// Opens SDL's default output device, or the null device when headless or when no device opens.
void Init(bool headless);
// Closes the device; the null device takes over.
void Shutdown();
bool IsHeadless();
// The null device's master limiter since the last world reset: how much of the mix reached full
// scale before it and after it. (A sound device's limiter runs on its own thread, unread.)
const LimiterStats& HeadlessMasterStats();

// Collects everything the null device's end-of-frame mix produces while it lives.
class AudioCapture {
public:
    AudioCapture();
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;
    // Interleaved stereo.
    const std::vector<float>& samples() const { return samples_; }
    int frames() const;
    void clear() { samples_.clear(); }

private:
    friend void DeliverToCaptures(const float* mix, int frames);
    std::vector<float> samples_;
};

}  // namespace engine::audio
