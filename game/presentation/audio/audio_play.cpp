/*
 * Plays one clip by one of two routes chosen by seflPlay. Awake prepares the source before
 * OnEnable may ask for the first sound.
 */
#include "game/presentation/audio/audio_play.h"

#include "engine/core/random.h"
#include "engine/reflect/registry.h"
#include "game/presentation/audio/audio_manager.h"

void AudioPlay::Awake() {
    if (seflPlay) {
        auto* own = GetComponent<engine::AudioSource>();
        // An existing source is reused, so its other settings are kept; one is added only when the
        // object has none.
        audioSource = own ? own : gameObject()->AddComponent<engine::AudioSource>();
    }
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->volume = volume;
    if (randomPitch) source->pitch = engine::Random::Range(pitchRange.x, pitchRange.y);
}

void AudioPlay::OnEnable() {
    if (onEnablePlay) playAudio();
}

void AudioPlay::playAudio() {
    // volume and pitch were set on audioSource, so they shape this route only; the item channel
    // plays with its own settings, and a new sound there cuts off the last.
    if (seflPlay)
        AudioManager::play(audioSource.get(), audioClip);
    else
        AudioManager::playSomeItem(audioClip);
}

MIMIC_REGISTER(AudioPlay) {
    type.field("audioClip", &AudioPlay::audioClip)
        .field("onEnablePlay", &AudioPlay::onEnablePlay)
        .field("seflPlay", &AudioPlay::seflPlay)
        .field("volume", &AudioPlay::volume)
        .field("randomPitch", &AudioPlay::randomPitch)
        .field("pitchRange", &AudioPlay::pitchRange)
        .field("audioSource", &AudioPlay::audioSource)
        .method("playAudio", &AudioPlay::playAudio);
}
