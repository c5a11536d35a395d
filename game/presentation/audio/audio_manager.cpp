/*
 * Gives the kinds of sound separate AudioSources on one object, so a new sound replaces just what
 * plays on its own channel. Awake creates the channels and routes them to mixer groups, and a
 * routine applies the saved volumes shortly after. The static functions reach the manager through
 * instance and do nothing while there is none. Effects mostly go through Restart, which starts the
 * clip from the beginning, while music and ambience go through PlayUnlessPlaying, which lets a
 * running clip go on.
 */
#include "game/presentation/audio/audio_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/reflect/field_io_map.h"
#include "engine/reflect/registry.h"
#include "game/presentation/ui/ui_open_sound.h"
#include "game/framework/str_util.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/presentation/audio/volume_level.h"

using engine::AudioSource;

void AudioManager::Awake() {
    // bindMixer does nothing while instance is unset, so the base class has its turn before the
    // channels are bound.
    SingletonMono::Awake();
    ambientSource = AddChannel(true);
    bgmSource = AddChannel(true);
    playerSource = AddChannel(false);
    playerRunSource = AddChannel(false);
    skillSource = AddChannel(false);
    dashSource = AddChannel(false);
    itemOnWorldSource = AddChannel(false);
    UISource = AddChannel(false);
    duangSource = AddChannel(false);
    explosionSource = AddChannel(false);
    bloodSource = AddChannel(false);
    // Every source on this object, the editor's too, plays effects unless it is music or ambience.
    for (AudioSource* s : gameObject()->GetComponents<AudioSource>()) bindMixer(s, mixerEffect);
    // Has to follow the loop, which puts the music and ambient channels in the effect group as
    // well.
    bindMixer(bgmSource.get(), mixerBGM);
    bindMixer(ambientSource.get(), mixerAmbient);
    StartRoutine(ApplySavedLevels());
}

AudioSource* AudioManager::AddChannel(bool looping) {
    auto* source = gameObject()->AddComponent<AudioSource>();
    source->loop = looping;
    return source;
}

engine::Routine AudioManager::ApplySavedLevels() {
    co_await engine::WaitForSeconds{0.1f};
    // A reference, not a copy: apply writes the adjusted level back into the shared settings, in
    // memory until they are next saved.
    GameSettings& saved = GameSettingManager::instance().settings;
    const GameSettings defaults;
    // Without a group or a mixer the saved level is left as it is. Otherwise UsableVolumeLevel
    // settles the level, with the GameSettings default as fallback, -4 for the music. parameter
    // has to name a parameter of that group's mixer.
    auto apply = [](const Group& group, const char* parameter, float& level, float fallback) {
        engine::AudioMixer* mixer = group ? group->audioMixer() : nullptr;
        if (!mixer) return;
        level = UsableVolumeLevel(level, fallback, mixer);
        mixer->SetFloat(parameter, level);
    };
    apply(mixerBGM, "BGM", saved.BGM, defaults.BGM);
    apply(mixerAmbient, "Ambient", saved.Ambient, defaults.Ambient);
    apply(mixerEffect, "Effect", saved.Effect, defaults.Effect);
}

void AudioManager::Restart(const engine::Ref<AudioSource>& channel, const Clip& clip) {
    AudioSource* source = channel.get();
    // An empty clip field is a request for nothing: it must not cut off what the channel plays
    // (a form switch without its clip would silence the skill sound under it).
    if (!source || !clip) return;
    source->clip = clip;
    source->Play();
}

void AudioManager::PlayUnlessPlaying(const engine::Ref<AudioSource>& channel, const Clip& clip) {
    AudioSource* source = channel.get();
    if (!source || !clip) return;
    // Compares names, so two clip objects with the same name count as one. The isPlaying test lets
    // the same clip start again after stopBgm or stopAmbient.
    if (source->clip && source->clip->name() == clip->name() && source->isPlaying()) return;
    Restart(channel, clip);
}

// Plays on a source the caller supplies. It is moved to the effect group first, replacing any
// group it had, so that the effect volume applies to it.
void AudioManager::play(AudioSource* source, const Clip& clip) {
    AudioManager* m = instance.get();
    if (!m || !source || !clip) return;
    bindMixer(source, m->mixerEffect);
    source->PlayOneShot(clip);
}

void AudioManager::bindMixer(AudioSource* source, const Group& group) {
    if (!instance || !source) return;
    source->outputAudioMixerGroup = group;
}

void AudioManager::playBgm(const Clip& clip) {
    if (AudioManager* m = instance.get()) PlayUnlessPlaying(m->bgmSource, clip);
}
void AudioManager::stopBgm() {
    if (AudioManager* m = instance.get(); m && m->bgmSource) m->bgmSource->Stop();
}
void AudioManager::playAmbient(const Clip& clip) {
    if (AudioManager* m = instance.get()) PlayUnlessPlaying(m->ambientSource, clip);
}
void AudioManager::stopAmbient() {
    if (AudioManager* m = instance.get(); m && m->ambientSource) m->ambientSource->Stop();
}
// Gives the clip the ambient channel holds, whether or not it is playing, and null without a
// manager or channel. The result can be handed back to playAmbient.
AudioManager::Clip AudioManager::GetAmbientClip() {
    AudioManager* m = instance.get();
    return m && m->ambientSource ? m->ambientSource->clip : nullptr;
}

void AudioManager::playSkill(const Clip& clip) {
    if (AudioManager* m = instance.get()) Restart(m->skillSource, clip);
}
void AudioManager::playSomeItem(const Clip& clip) {
    if (AudioManager* m = instance.get(); m && clip) Restart(m->itemOnWorldSource, clip);
}
void AudioManager::playUIAudio(const Clip& clip) {
    if (AudioManager* m = instance.get(); m && clip) Restart(m->UISource, clip);
}

void AudioManager::playRunStep(const std::string& groundType) {
    AudioManager* m = instance.get();
    if (!m) return;
    if (m->runStepClips.empty()) {
        engine::Log::Info("runStepClips is null");
        return;
    }
    // An empty or unknown ground type falls back to defautGroundType. A known type whose clip list
    // is empty does not: that step is silent.
    auto it = BaseTool::StrUtil::isEmpty(groundType) ? m->runStepClips.end() : m->runStepClips.find(groundType);
    if (it == m->runStepClips.end()) it = m->runStepClips.find(m->defautGroundType);
    // A default type without clips is a data fault; the step stays silent.
    if (it == m->runStepClips.end() || it->second.empty()) return;
    const auto& clips = it->second;
    // Relies on Range leaving out its upper end: with three clips, Range(0, 3) has to give 0, 1 or
    // 2. The list is known not to be empty here.
    Restart(m->playerRunSource, clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

void AudioManager::playJump() {
    if (AudioManager* m = instance.get()) Restart(m->playerSource, m->jumpClip);
}
void AudioManager::playDash() {
    if (AudioManager* m = instance.get()) Restart(m->dashSource, m->dashClip);
}
// Shares the channel of playUIAudio, so either sound cuts off the other.
void AudioManager::playPaper() {
    if (AudioManager* m = instance.get()) Restart(m->UISource, m->paperClip);
}
// Shares the channel of playSomeItem, so a door and an item sound replace each other.
void AudioManager::playOpenDoor() {
    if (AudioManager* m = instance.get()) Restart(m->itemOnWorldSource, m->doorClip);
}
void AudioManager::playDuang() {
    if (AudioManager* m = instance.get()) Restart(m->duangSource, m->duangClip);
}
void AudioManager::playExplosion() {
    if (AudioManager* m = instance.get()) Restart(m->explosionSource, m->explosionClip);
}
// Shares the channel of playJump: a hit during the jump sound cuts it off.
void AudioManager::playPlayerDamage() {
    if (AudioManager* m = instance.get()) Restart(m->playerSource, m->damageClip);
}
// Requests are dropped while the channel is playing, so many drops landing together give one sound
// instead of restarting it each time.
void AudioManager::playBloodOnGround() {
    AudioManager* m = instance.get();
    if (!m || !m->bloodSource || m->bloodSource->isPlaying()) return;
    Restart(m->bloodSource, m->bloodClip);
}

MIMIC_REGISTER(AudioManager) {
    // The strings are the names the fields are registered under, odd spelling included; changing
    // one changes the name by which the field is looked up. The channels are absent because Awake
    // creates them.
    type.field("mixerBGM", &AudioManager::mixerBGM)
        .field("mixerAmbient", &AudioManager::mixerAmbient)
        .field("mixerEffect", &AudioManager::mixerEffect)
        .field("defautGroundType", &AudioManager::defautGroundType)
        .field("runStepClips", &AudioManager::runStepClips)
        .field("jumpClip", &AudioManager::jumpClip)
        .field("dashClip", &AudioManager::dashClip)
        .field("duangClip", &AudioManager::duangClip)
        .field("damageClip", &AudioManager::damageClip)
        .field("bloodClip", &AudioManager::bloodClip)
        .field("switchImitate", &AudioManager::switchImitate)
        .field("openUI", &AudioManager::openUI)
        .field("paperClip", &AudioManager::paperClip)
        .field("doorClip", &AudioManager::doorClip)
        .field("explosionClip", &AudioManager::explosionClip)
        .field("transfer", &AudioManager::transfer)
        .field("transferInvert", &AudioManager::transferInvert);
}

namespace {
// Interface pop-ins that ask for the open sound play the service's openUI clip, when there is one.
[[maybe_unused]] const bool openSoundWired = [] {
    // Wired during static initialisation, when no manager need exist yet, so the lambda looks up
    // instance at each call. The returned true merely gives the constant a value to hold.
    UIOpenSound::Set([] {
        if (AudioManager* audio = AudioManager::instance.get()) AudioManager::playUIAudio(audio->openUI);
    });
    return true;
}();
}  // namespace
