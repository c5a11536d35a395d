/*
 * Holds the voices of one source and moves them on in one of two ways. MixInto mixes them on the
 * spot and drops those that end, while PostVoices hands out copies and TakeReports later writes
 * back how far they got. Both paths share one paused flag, so pausing holds the main voice and the
 * one-shots together. A voice's id and epoch tie a report to the exact playback it describes.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mix.h"
#include "engine/reflect/registry.h"

namespace engine {

AudioSource::AudioSource() { audio::detail::AddSource(this); }
AudioSource::~AudioSource() { audio::detail::RemoveSource(this); }

// Also lifts a pause, which lets held one-shots go on. With no clip set, the main voice ends but
// the one-shots keep sounding.
void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    paused_ = false;
    if (!clip) {
        main_.reset();
        return;
    }
    // A new voice has a new id, so a late report about the voice it replaces matches nothing.
    main_ = NewVoice(clip, 1.0f);
}

void AudioSource::Stop() {
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

// The pause flag is left alone: a one-shot added while paused waits for UnPause or Play. A
// negative scale counts as 0, but there is no upper limit.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    oneShots_.push_back(NewVoice(std::move(oneShot), std::max(0.0f, volumeScale)));
}

bool AudioSource::isPlaying() const { return !paused_ && voiceCount() > 0; }

float AudioSource::time() const {
    return main_ ? static_cast<float>(main_->play.position / main_->play.clip->frequency()) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (!main_ || std::isnan(seconds)) return;
    double frames = static_cast<double>(seconds) * main_->play.clip->frequency();
    main_->play.position = std::clamp(frames, 0.0, static_cast<double>(main_->play.clip->samples()));
    // The device may still report the place from before the jump; the raised epoch makes
    // TakeReports ignore it.
    ++main_->epoch;
}

int AudioSource::voiceCount() const { return (main_ ? 1 : 0) + static_cast<int>(oneShots_.size()); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// The counter is shared by all sources and starts at 1, so the default id 0 never belongs to a
// voice made here.
AudioSource::Voice AudioSource::NewVoice(std::shared_ptr<AudioClip> clip, float volumeScale) {
    static std::uint64_t nextId = 1;
    Voice v;
    v.play.clip = std::move(clip);
    v.volumeScale = volumeScale;
    v.id = nextId++;
    return v;
}

float AudioSource::Gain() const {
    float gain = std::clamp(volume, 0.0f, 1.0f);
    if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->Gain();
    return gain;
}

// A pitch of 0 or less gives step 0: a voice short of its end then stays on its frame and does not
// end by itself.
float AudioSource::Step() const { return std::clamp(pitch, 0.0f, 3.0f); }

void AudioSource::MixInto(float* out, int frames) {
    if (paused_ || voiceCount() == 0) return;
    const float gain = Gain(), step = Step();
    if (main_ && !audio::MixVoice(main_->play, loop, gain, step, out, frames)) main_.reset();
    // The predicate does the mixing as well as the test, so each one-shot is mixed once and erased
    // if that call finished it.
    std::erase_if(oneShots_,
                  [&](Voice& v) { return !audio::MixVoice(v.play, false, gain * v.volumeScale, step, out, frames); });
}

void AudioSource::PostVoices(std::vector<audio::VoiceState>& out) {
    if (voiceCount() == 0 || !isActiveAndEnabled()) return;
    const float gain = Gain(), step = Step();
    // The reader is opened before the copy is made and stays in the voice, so each post passes on
    // the same decoder. Paused voices are posted too, with their flag set.
    auto post = [&](Voice& v, bool looping) {
        if (v.play.clip->streamed() && !v.play.reader) v.play.reader = v.play.clip->OpenReader();
        out.push_back({v.id, v.epoch, v.play, looping, paused_, gain * v.volumeScale, step});
    };
    if (main_) post(*main_, loop);
    for (Voice& v : oneShots_) post(v, false);
}

void AudioSource::TakeReports(const std::vector<audio::VoiceReport>& reports) {
    // Reports come sorted by id; a voice the game moved since (another epoch) keeps its own place.
    auto apply = [&](Voice& v) {
        // The binary search needs the reports in id order. A voice without a matching report is
        // kept unchanged.
        auto it = std::lower_bound(reports.begin(), reports.end(), v.id,
                                   [](const audio::VoiceReport& r, std::uint64_t id) { return r.id < id; });
        if (it == reports.end() || it->id != v.id || it->epoch != v.epoch) return true;
        v.play.position = it->position;
        return !it->ended;
    };
    if (main_ && !apply(*main_)) main_.reset();
    std::erase_if(oneShots_, [&](Voice& v) { return !apply(v); });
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
