#pragma once
// The settings panel's three volume sliders. Enabling sets the sliders to the saved levels; each
// slider's change event is wired to setBGM, setAmbient or setEffect, which set the mixer at once and
// store the level in the settings (written when the panel closes, not here).
// A slider is any component with a real "value" property whose setter fires its change event.
#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

class AudioMixerController : public engine::Component {
public:
    std::shared_ptr<engine::AudioMixer> mixer;
    engine::Ref<engine::Component> sliderBgm;
    engine::Ref<engine::Component> sliderAmbient;
    engine::Ref<engine::Component> sliderEffect;

    void setBGM(float level);
    void setAmbient(float level);
    void setEffect(float level);

    void OnEnable() override;

private:
    void SetLevel(const char* parameter, float& stored, float level);
};
