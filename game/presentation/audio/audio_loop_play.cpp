/*
 * Plays a clip repeatedly from a routine, handing each repeat to AudioManager::play; Awake must
 * have set the source before StartPlay is called.
 */
#include "game/presentation/audio/audio_loop_play.h"

#include "engine/reflect/registry.h"
#include "game/presentation/audio/audio_manager.h"

void AudioLoopPlay::Awake() {
    auto* own = GetComponent<engine::AudioSource>();
    _audioSource = own ? own : gameObject()->AddComponent<engine::AudioSource>();
}

void AudioLoopPlay::Start() {
    if (startRun) StartPlay();
}

void AudioLoopPlay::StartPlay() { StartRoutine(PlayTimes()); }

engine::Routine AudioLoopPlay::PlayTimes() {
    for (int played = 0; played < maxTimes; ++played) {
        // Waits between plays only: maxTimes 3 and interval 1 play at about 0, 1 and 2 seconds;
        // maxTimes 0 plays nothing.
        if (played > 0) co_await engine::WaitForSeconds{interval};
        AudioManager::play(_audioSource.get(), clip);
    }
}

MIMIC_REGISTER(AudioLoopPlay) {
    type.field("clip", &AudioLoopPlay::clip)
        .field("startRun", &AudioLoopPlay::startRun)
        .field("maxTimes", &AudioLoopPlay::maxTimes)
        .field("interval", &AudioLoopPlay::interval)
        .method("StartPlay", &AudioLoopPlay::StartPlay);
}
