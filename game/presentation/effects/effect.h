#pragma once
// The root component of every effect template: names the template's kind and runs a copy's short
// life. At creation the copy gets a sound source routed to the audio service's effect group; when it
// first runs it plays its clip once and destroys itself after maxAliveSeconds of game time.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/presentation/effects/effect_enum.h"

class Effect : public engine::Component {
public:
    EffectEnum effectType = EffectEnum::Attack;
    float maxAliveSeconds = 1.0f;
    // Exclusive upper bound of the random rotation, in whole degrees.
    int maxRotation = 0;
    std::shared_ptr<engine::AudioClip> audioClip;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    void Start() override;
};
