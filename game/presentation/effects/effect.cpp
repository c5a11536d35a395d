/*
 * Awake adds and routes the sound source; Start then plays the clip through it and schedules the
 * object's destruction.
 */
#include "game/presentation/effects/effect.h"

#include "engine/core/lifecycle.h"
#include "engine/reflect/registry.h"
#include "game/presentation/audio/audio_manager.h"

void Effect::Awake() {
    engine::AudioSource* source = gameObject()->AddComponent<engine::AudioSource>();
    // Start alone triggers the sound, so the source must not also play by itself.
    source->playOnAwake = false;
    audioSource = source;
    // Unrouted without an audio service in the scene; the copy then plays nothing.
    if (AudioManager* audio = AudioManager::instance.get()) AudioManager::bindMixer(source, audio->mixerEffect);
}

void Effect::Start() {
    if (audioClip) AudioManager::play(audioSource.get(), audioClip);
    // The lifetime counts from Start, whether or not there is a clip.
    engine::Destroy(gameObject(), maxAliveSeconds);
}

MIMIC_REGISTER(Effect) {
    type.field("effectType", &Effect::effectType)
        .field("maxAliveSeconds", &Effect::maxAliveSeconds)
        .field("maxRotation", &Effect::maxRotation)
        .field("audioClip", &Effect::audioClip);
}
