#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mix.h"
#include "engine/reflect/registry.h"

namespace engine {

AudioSource::AudioSource() { audio::detail::AddSource(this); }
AudioSource::~AudioSource() { audio::detail::RemoveSource(this); }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    paused_ = false;
    if (!clip) {
        main_.reset();
        return;
    }
    main_ = Voice{clip, 0.0, 1.0f};
}

void AudioSource::Stop() {
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    oneShots_.push_back(Voice{std::move(oneShot), 0.0, std::max(0.0f, volumeScale)});
}

bool AudioSource::isPlaying() const { return !paused_ && voiceCount() > 0; }

float AudioSource::time() const {
    return main_ ? static_cast<float>(main_->position / audio::kSampleRate) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (!main_ || std::isnan(seconds)) return;
    double frames = static_cast<double>(seconds) * audio::kSampleRate;
    main_->position = std::clamp(frames, 0.0, static_cast<double>(main_->clip->samples()));
}

int AudioSource::voiceCount() const { return (main_ ? 1 : 0) + static_cast<int>(oneShots_.size()); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::MixVoice(Voice& v, bool looping, float gain, float step, float* out, int frames) {
    const std::vector<float>& d = v.clip->data();
    const int n = v.clip->samples();
    if (n == 0) return false;
    for (int f = 0; f < frames; ++f) {
        if (v.position >= n) {
            if (!looping) return false;
            v.position = std::fmod(v.position, static_cast<double>(n));
        }
        int i = static_cast<int>(v.position);
        float t = static_cast<float>(v.position - i);
        int j = i + 1 < n ? i + 1 : (looping ? 0 : i);
        for (int c = 0; c < audio::kChannels; ++c) {
            float a = d[static_cast<std::size_t>(i) * audio::kChannels + c];
            float b = d[static_cast<std::size_t>(j) * audio::kChannels + c];
            out[static_cast<std::size_t>(f) * audio::kChannels + c] += gain * (a + (b - a) * t);
        }
        v.position += step;
    }
    return looping || v.position < n;
}

void AudioSource::MixInto(float* out, int frames) {
    if (paused_ || voiceCount() == 0) return;
    float gain = std::clamp(volume, 0.0f, 1.0f);
    if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->Gain();
    const float step = std::clamp(pitch, 0.0f, 3.0f);
    if (main_ && !MixVoice(*main_, loop, gain, step, out, frames)) main_.reset();
    std::erase_if(oneShots_, [&](Voice& v) { return !MixVoice(v, false, gain * v.volumeScale, step, out, frames); });
}

MIMIC_REGISTER(AudioSource) {
    type.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("pitch", &AudioSource::pitch)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause)
        .method("PlayOneShot", &AudioSource::PlayOneShotClip)
        .query("isPlaying", &AudioSource::isPlaying);
}

}  // namespace engine
