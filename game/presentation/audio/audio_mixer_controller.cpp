/*
 * Keeps volume sliders, mixer and settings in step. OnEnable pushes the saved levels to the
 * sliders, whose change events come back through the set methods into SetLevel, the one place here
 * that writes to the mixer and the settings.
 */
#include "game/presentation/audio/audio_mixer_controller.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/presentation/audio/volume_level.h"

namespace {
// An unassigned slider is skipped silently; one without a usable "value" is only logged, so the
// other sliders are still set.
void ShowLevel(engine::Component* slider, float level) {
    if (!slider) return;
    if (!engine::SetPropertyByName(slider, "value", engine::Arg::Float(level)))
        engine::Log::Warning("Volume slider " + slider->gameObject()->path() + " has no real property \"value\"");
}
}  // namespace

void AudioMixerController::OnEnable() {
    // A reference to the live settings, so these values can change while the sliders are being set
    // below.
    GameSettings& saved = GameSettingManager::instance().settings;
    const GameSettings defaults;
    // Read all three first: each slider's change event writes its level back into the settings.
    float bgm = UsableVolumeLevel(saved.BGM, defaults.BGM, mixer.get());
    float ambient = UsableVolumeLevel(saved.Ambient, defaults.Ambient, mixer.get());
    float effect = UsableVolumeLevel(saved.Effect, defaults.Effect, mixer.get());
    ShowLevel(sliderBgm.get(), bgm);
    ShowLevel(sliderAmbient.get(), ambient);
    ShowLevel(sliderEffect.get(), effect);
}

void AudioMixerController::SetLevel(const char* parameter, float& stored, float level) {
    // A NaN is dropped before it can reach either the mixer or the settings; both keep their last
    // level.
    if (std::isnan(level)) return;
    if (mixer) {
        // Clamped before both uses, so the stored level equals the one the mixer was given.
        // Without a mixer the level is stored as received.
        level = mixer->ClampDecibels(level);
        mixer->SetFloat(parameter, level);
    }
    stored = level;
}

void AudioMixerController::setBGM(float level) { SetLevel("BGM", GameSettingManager::instance().settings.BGM, level); }
void AudioMixerController::setAmbient(float level) {
    SetLevel("Ambient", GameSettingManager::instance().settings.Ambient, level);
}
void AudioMixerController::setEffect(float level) {
    SetLevel("Effect", GameSettingManager::instance().settings.Effect, level);
}

MIMIC_REGISTER(AudioMixerController) {
    type.field("mixer", &AudioMixerController::mixer)
        .field("sliderBgm", &AudioMixerController::sliderBgm)
        .field("sliderAmbient", &AudioMixerController::sliderAmbient)
        .field("sliderEffect", &AudioMixerController::sliderEffect)
        .method("setBGM", &AudioMixerController::setBGM)
        .method("setAmbient", &AudioMixerController::setAmbient)
        .method("setEffect", &AudioMixerController::setEffect);
}
