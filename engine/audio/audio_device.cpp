#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_format.h"
#include "engine/audio/audio_mix.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/time.h"

namespace engine::audio {
void DeliverToCaptures(const float* mix, int frames);

namespace {
// How far ahead the device queue is kept filled: enough to ride out a slow frame.
constexpr double kQueueSeconds = 0.07;
constexpr int kFrameBytes = static_cast<int>(sizeof(float)) * kChannels;

struct State {
    SDL_AudioDeviceID device = 0;
    double pendingFrames = 0;  // null device: real time not yet mixed, in frames
    std::vector<float> buffer;
    std::vector<AudioCapture*> captures;
};
State& S() {
    static State s;
    return s;
}

int FramesToMix() {
    State& s = S();
    if (!s.device) {
        s.pendingFrames += static_cast<double>(Time::unscaledDeltaTime()) * kSampleRate;
        int n = static_cast<int>(s.pendingFrames);
        s.pendingFrames -= n;
        return n;
    }
    int queued = static_cast<int>(SDL_GetQueuedAudioSize(s.device)) / kFrameBytes;
    return std::max(0, static_cast<int>(kQueueSeconds * kSampleRate) - queued);
}

void EndOfFrameMix() {
    State& s = S();
    int frames = FramesToMix();
    if (frames <= 0) return;
    s.buffer.resize(static_cast<std::size_t>(frames) * kChannels);
    MixInto(s.buffer.data(), frames);
    DeliverToCaptures(s.buffer.data(), frames);
    if (!s.device) return;
    for (float& v : s.buffer) v = std::clamp(v, -1.0f, 1.0f);
    if (SDL_QueueAudio(s.device, s.buffer.data(), static_cast<Uint32>(frames * kFrameBytes)) != 0)
        Log::Warning(std::string("Sound queue refused the mix: ") + SDL_GetError());
}

[[maybe_unused]] const bool hooked = [] {
    // Last in the frame: after destruction and scene switches, so what ended this frame is silent.
    Loop::AddHook(Phase::EndOfFrame, EndOfFrameMix, 1000);
    Loop::AddResetHook([] { S().pendingFrames = 0; });
    return true;
}();
}  // namespace

void DeliverToCaptures(const float* mix, int frames) {
    for (AudioCapture* c : S().captures)
        c->samples_.insert(c->samples_.end(), mix, mix + static_cast<std::size_t>(frames) * kChannels);
}

void Init(bool headless) {
    State& s = S();
    if (s.device) {
        if (!headless) return;
        Shutdown();
    }
    if (headless) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound (") + SDL_GetError() + "); mixing silently instead");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!s.device) {
        Log::Warning(std::string("No sound device (") + SDL_GetError() + "); mixing silently instead");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    s.pendingFrames = 0;
    SDL_PauseAudioDevice(s.device, 0);
}

void Shutdown() {
    State& s = S();
    if (!s.device) return;
    SDL_CloseAudioDevice(s.device);
    s.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool IsHeadless() { return S().device == 0; }

AudioCapture::AudioCapture() { S().captures.push_back(this); }
AudioCapture::~AudioCapture() { std::erase(S().captures, this); }
int AudioCapture::frames() const { return static_cast<int>(samples_.size()) / kChannels; }

}  // namespace engine::audio
