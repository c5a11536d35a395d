#pragma once
// A sound repeated a fixed number of times on the object's own source, interval seconds of game
// time apart; each start runs its own loop alongside any that is running.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/routine/routine.h"

class AudioLoopPlay : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> clip;
    // Start when the object first runs.
    bool startRun = false;
    int maxTimes = 0;
    float interval = 1.0f;

    void StartPlay();

    void Awake() override;
    void Start() override;

private:
    engine::Routine PlayTimes();
    engine::Ref<engine::AudioSource> _audioSource;
};
