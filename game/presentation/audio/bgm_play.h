#pragma once
// A scene's choice of music and ambience, made a moment after the scene starts. The same-clip rule
// of the audio service keeps music that the previous scene already plays running without a break.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/routine/routine.h"

class BGMPlay : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> bgm;
    std::shared_ptr<engine::AudioClip> ambient;
    bool stopBgm = false;
    bool stopAmbient = false;
    std::shared_ptr<engine::AudioMixer> mixer;
    // The music level (decibels) to go back to after setBGMVolume.
    float volume = -15.0f;

    // true plays the ambience channel's own clip again (a playing one goes on); false stops it.
    void PlayAmbient(bool play);
    void playBGM();
    void stopBGM();
    void setBGMVolume(float level);
    void recoverBGMVolume();

    void Start() override;

private:
    engine::Routine ChooseAfterAMoment();
};
