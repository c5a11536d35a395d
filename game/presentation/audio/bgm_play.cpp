/*
 * Applies a scene's music and ambience through AudioManager, and lets events change them later or
 * lower the music and bring it back.
 */
#include "game/presentation/audio/bgm_play.h"

#include "engine/reflect/registry.h"
#include "game/presentation/audio/audio_manager.h"

void BGMPlay::Start() { StartRoutine(ChooseAfterAMoment()); }

engine::Routine BGMPlay::ChooseAfterAMoment() {
    co_await engine::WaitForSeconds{0.1f};
    // A stop flag wins over a clip. With neither set, whatever is already playing carries on; the
    // ambience below follows the same rule independently.
    if (stopBgm)
        AudioManager::stopBgm();
    else if (bgm)
        AudioManager::playBgm(bgm);
    if (stopAmbient)
        AudioManager::stopAmbient();
    else if (ambient)
        AudioManager::playAmbient(ambient);
}

void BGMPlay::PlayAmbient(bool play) {
    if (play)
        AudioManager::playAmbient(AudioManager::GetAmbientClip());
    else
        AudioManager::stopAmbient();
}

void BGMPlay::playBGM() { AudioManager::playBgm(bgm); }
void BGMPlay::stopBGM() { AudioManager::stopBgm(); }

void BGMPlay::setBGMVolume(float level) {
    if (!mixer) return;
    // Remembers the current level before replacing it: at -10, setBGMVolume(-30) keeps -10 in
    // volume, and recoverBGMVolume returns to it. Each call overwrites volume, so recovery goes
    // back one step.
    mixer->GetFloat("BGM", volume);
    mixer->SetFloat("BGM", level);
}

void BGMPlay::recoverBGMVolume() {
    if (mixer) mixer->SetFloat("BGM", volume);
}

MIMIC_REGISTER(BGMPlay) {
    type.field("bgm", &BGMPlay::bgm)
        .field("ambient", &BGMPlay::ambient)
        .field("stopBgm", &BGMPlay::stopBgm)
        .field("stopAmbient", &BGMPlay::stopAmbient)
        .field("mixer", &BGMPlay::mixer)
        .field("volume", &BGMPlay::volume)
        .method("PlayAmbient", &BGMPlay::PlayAmbient)
        .method("playBGM", &BGMPlay::playBGM)
        .method("stopBGM", &BGMPlay::stopBGM)
        .method("setBGMVolume", &BGMPlay::setBGMVolume)
        .method("recoverBGMVolume", &BGMPlay::recoverBGMVolume);
}
