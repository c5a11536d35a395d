#pragma once
// The sound output. At the end of every frame, on the main thread, the mix of all sources is made
// and handed over: to SDL's audio queue (SDL_QueueAudio, which its audio thread drains) or, headless,
// to a null device that drops it. So sources never change under the audio thread and need no lock.
// The null device mixes exactly the frame's real time (735 frames at 1/60 s), so sounds end on the
// same frame in every headless run. Without Init the null device is in use.
#include <vector>

namespace engine::audio {

// Opens SDL's default output device, or the null device when headless or when no device opens.
void Init(bool headless);
// Closes the device; the null device takes over.
void Shutdown();
bool IsHeadless();

// Collects everything the end-of-frame mix produces while it lives.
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
