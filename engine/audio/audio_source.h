#pragma once
// A component that plays clips: one main voice (Play, Stop, Pause, looping, a position in time)
// and any number of overlapping one-shots. Its output goes through a mixer group (none: straight to
// the device). Pitch resamples the clip (1 is the clip's own speed; kept within 0..3); volume is
// kept within 0..1. A source that is disabled, or whose object is inactive, is silent: disabling
// stops it, and Play on it does nothing. playOnAwake plays the clip each time the source is enabled.
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/voice_mix.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float pitch = 1;
    float volume = 1;
    bool playOnAwake = true;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // Starts clip from the beginning (the clip is taken at this call), cutting off the main voice.
    void Play();
    // Ends the main voice and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once alongside whatever this source is playing; volumeScale multiplies volume.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    // Void-returning overload for event lists.
    void PlayOneShotClip(std::shared_ptr<AudioClip> oneShot) { PlayOneShot(std::move(oneShot)); }

    // True while the main voice or a one-shot sounds (false while paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position of the main voice in seconds of its clip.
    float time() const;
    void setTime(float seconds);
    // Voices sounding now: the main voice and the one-shots.
    int voiceCount() const;

    // Adds this source's voices into an interleaved stereo buffer and moves them on.
    void MixInto(float* out, int frames);
    // With a sound device: appends the state of every voice for the device's thread, which mixes
    // them, and takes back where it got to (reports by voice id; ended voices are dropped).
    void PostVoices(std::vector<audio::VoiceState>& out);
    void TakeReports(const std::vector<audio::VoiceReport>& reportsById);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        audio::VoicePlay play;
        float volumeScale = 1;
        std::uint64_t id = 0;
        std::uint32_t epoch = 1;
    };
    static Voice NewVoice(std::shared_ptr<AudioClip> clip, float volumeScale);
    float Gain() const;
    float Step() const;

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
};

}  // namespace engine
