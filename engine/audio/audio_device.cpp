#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_format.h"
#include "engine/audio/audio_mix.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/master_limiter.h"
#include "engine/audio/voice_mix.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/time.h"

namespace engine::audio {
void DeliverToCaptures(const float* mix, int frames);

namespace {
constexpr int kFrameBytes = static_cast<int>(sizeof(float)) * kChannels;

// Between the game thread and the device's thread: the game posts the state of every voice once
// a frame; the device thread takes the latest at its next callback and reports back where each
// voice got to. The lock is held only to swap vectors.
struct Exchange {
    std::mutex lock;
    std::vector<VoiceState> posted;
    bool fresh = false;
    std::vector<VoiceReport> reports;  // sorted by id
};

// The device thread's own voices; only its callback touches them.
struct Playing {
    VoiceState state;
    bool ended = false;
};
struct DeviceSide {
    std::vector<VoiceState> current;  // the last posted state taken
    std::vector<Playing> voices;      // in posting order: sums in a fixed order
    std::vector<Playing> scratch;
    std::unordered_map<std::uint64_t, std::size_t> index;
    std::vector<float> mix;
    std::vector<VoiceReport> reports;
    MasterLimiter limiter;
};

struct State {
    SDL_AudioDeviceID device = 0;
    double pendingFrames = 0;  // null device: real time not yet mixed, in frames
    std::vector<float> buffer;
    MasterLimiter limiter;  // null device's master bus
    std::vector<AudioCapture*> captures;
    Exchange exchange;
    DeviceSide side;
    std::vector<VoiceState> toPost;
    std::vector<VoiceReport> taken;
};
State& S() {
    static State s;
    return s;
}

// The device thread takes the newest voice states: voices it knows keep their place unless the
// game started them anew; voices no longer posted are gone.
void TakePosted(DeviceSide& d) {
    d.scratch.clear();
    d.index.clear();
    for (std::size_t i = 0; i < d.voices.size(); ++i) d.index[d.voices[i].state.id] = i;
    for (const VoiceState& v : d.current) {
        Playing p{v, false};
        if (auto it = d.index.find(v.id); it != d.index.end()) {
            const Playing& old = d.voices[it->second];
            if (old.state.epoch == v.epoch) {
                p.state.play.position = old.state.play.position;
                p.ended = old.ended;
            }
        }
        d.scratch.push_back(std::move(p));
    }
    std::swap(d.voices, d.scratch);
    d.scratch.clear();
}

void Callback(void*, Uint8* stream, int len) {
    State& s = S();
    DeviceSide& d = s.side;
    const int frames = len / kFrameBytes;
    {
        std::lock_guard<std::mutex> hold(s.exchange.lock);
        if (s.exchange.fresh) {
            std::swap(d.current, s.exchange.posted);  // the old one goes back to be freed there
            s.exchange.fresh = false;
            TakePosted(d);
        }
    }
    d.mix.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
    for (Playing& p : d.voices) {
        if (p.ended || p.state.paused) continue;
        if (!MixVoice(p.state.play, p.state.looping, p.state.gain, p.state.step, d.mix.data(), frames)) p.ended = true;
    }
    d.limiter.Process(d.mix.data(), frames);
    std::copy_n(reinterpret_cast<const Uint8*>(d.mix.data()), static_cast<std::size_t>(len), stream);
    d.reports.clear();
    for (const Playing& p : d.voices) d.reports.push_back({p.state.id, p.state.epoch, p.state.play.position, p.ended});
    std::sort(d.reports.begin(), d.reports.end(), [](const VoiceReport& a, const VoiceReport& b) { return a.id < b.id; });
    std::lock_guard<std::mutex> hold(s.exchange.lock);
    std::swap(s.exchange.reports, d.reports);
}

// Game thread, end of frame, with a device: hand over the voices and take back the reports.
void PostToDevice() {
    State& s = S();
    s.toPost.clear();
    for (AudioSource* src : detail::AllSources()) src->PostVoices(s.toPost);
    {
        std::lock_guard<std::mutex> hold(s.exchange.lock);
        std::swap(s.exchange.posted, s.toPost);
        s.exchange.fresh = true;
        s.taken = s.exchange.reports;
    }
    s.toPost.clear();  // the states the device thread no longer holds, freed on this thread
    for (AudioSource* src : detail::AllSources()) src->TakeReports(s.taken);
}

void EndOfFrameMix() {
    State& s = S();
    if (s.device) {
        PostToDevice();
        return;
    }
    s.pendingFrames += static_cast<double>(Time::unscaledDeltaTime()) * kSampleRate;
    int frames = static_cast<int>(s.pendingFrames);
    s.pendingFrames -= frames;
    if (frames <= 0) return;
    s.buffer.resize(static_cast<std::size_t>(frames) * kChannels);
    MixInto(s.buffer.data(), frames);
    s.limiter.Process(s.buffer.data(), frames);
    DeliverToCaptures(s.buffer.data(), frames);
}

[[maybe_unused]] const bool hooked = [] {
    // Last in the frame: after destruction and scene switches, so what ended this frame is silent.
    Loop::AddHook(Phase::EndOfFrame, EndOfFrameMix, 1000);
    Loop::AddResetHook([] {
        S().pendingFrames = 0;
        S().limiter.Reset();
    });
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
    want.callback = Callback;  // mixes on SDL's audio thread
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
    SDL_CloseAudioDevice(s.device);  // waits for the callback to return
    s.device = 0;
    // Back to mixing on the game thread: the device thread's voices and states are dropped.
    s.side = DeviceSide{};
    s.exchange.posted.clear();
    s.exchange.reports.clear();
    s.exchange.fresh = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool IsHeadless() { return S().device == 0; }

const LimiterStats& HeadlessMasterStats() { return S().limiter.stats(); }

AudioCapture::AudioCapture() { S().captures.push_back(this); }
AudioCapture::~AudioCapture() { std::erase(S().captures, this); }
int AudioCapture::frames() const { return static_cast<int>(samples_.size()) / kChannels; }

}  // namespace engine::audio
