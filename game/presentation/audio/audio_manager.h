#pragma once
// The scene's audio service: one sound source ("channel") per sound category on its own object,
// routed to the music, ambience and effect mixer groups, and static play operations that reach the
// current instance. A channel plays one sound at a time: each request restarts it with the new clip;
// a request with an empty clip does nothing, so it never cuts off what the channel plays.
// Music and ambience skip a request for the clip already playing. Only the static play(source, clip)
// overlaps sounds, as a one-shot on the caller's own source. Without a service in the scene every
// static operation does nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "game/framework/singleton_mono.h"

class AudioManager : public BaseTool::SingletonMono<AudioManager> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using Group = std::shared_ptr<engine::AudioMixerGroup>;

    // The three outputs; their mixer exposes "BGM", "Ambient" and "Effect" in decibels.
    Group mixerBGM;
    Group mixerAmbient;
    Group mixerEffect;
    // Used when a step sound is asked for an empty or unknown ground type.
    std::string defautGroundType;
    std::map<std::string, std::vector<Clip>> runStepClips;

    Clip jumpClip;
    Clip dashClip;
    Clip duangClip;
    Clip damageClip;
    Clip bloodClip;
    Clip switchImitate;
    Clip openUI;
    Clip paperClip;
    Clip doorClip;
    Clip explosionClip;
    Clip transfer;
    Clip transferInvert;

    // The channels, made at creation in this order.
    engine::Ref<engine::AudioSource> ambientSource;
    engine::Ref<engine::AudioSource> bgmSource;
    engine::Ref<engine::AudioSource> playerSource;
    engine::Ref<engine::AudioSource> playerRunSource;
    engine::Ref<engine::AudioSource> skillSource;
    engine::Ref<engine::AudioSource> dashSource;
    engine::Ref<engine::AudioSource> itemOnWorldSource;
    engine::Ref<engine::AudioSource> UISource;
    engine::Ref<engine::AudioSource> duangSource;
    engine::Ref<engine::AudioSource> explosionSource;
    engine::Ref<engine::AudioSource> bloodSource;

    // A one-shot on the caller's own source through the Effect group; overlaps its earlier sounds.
    static void play(engine::AudioSource* source, const Clip& clip);
    static void bindMixer(engine::AudioSource* source, const Group& group);
    static void playBgm(const Clip& clip);
    static void stopBgm();
    static void playAmbient(const Clip& clip);
    static void stopAmbient();
    static Clip GetAmbientClip();
    static void playSkill(const Clip& clip);
    static void playSomeItem(const Clip& clip);
    static void playUIAudio(const Clip& clip);
    static void playRunStep(const std::string& groundType);
    static void playJump();
    static void playDash();
    static void playPaper();
    static void playOpenDoor();
    static void playDuang();
    static void playExplosion();
    static void playPlayerDamage();
    // Only when the blood channel is not already playing.
    static void playBloodOnGround();

protected:
    void Awake() override;

private:
    engine::AudioSource* AddChannel(bool looping);
    // Sets the mixers to the saved levels a moment after creation.
    engine::Routine ApplySavedLevels();
    static void Restart(const engine::Ref<engine::AudioSource>& channel, const Clip& clip);
    static void PlayUnlessPlaying(const engine::Ref<engine::AudioSource>& channel, const Clip& clip);
};
