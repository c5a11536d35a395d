#pragma once
// One sound for one object: on its own source as a one-shot through the Effect group, or on the
// audio service's item channel.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

class AudioPlay : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> audioClip;
    // Play whenever the object is enabled.
    bool onEnablePlay = false;
    // Play on the object's own source; false plays on the service's item channel.
    bool seflPlay = true;
    float volume = 1.0f;
    // Give the own source a pitch drawn once, at creation, within pitchRange.
    bool randomPitch = false;
    engine::Vec2 pitchRange{0.8f, 1.2f};
    engine::Ref<engine::AudioSource> audioSource;

    void playAudio();

    void Awake() override;
    void OnEnable() override;
};
