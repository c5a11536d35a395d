/*
 * Runs the audio components frame by frame against a test audio service and checks what is heard,
 * which source plays it and at what level. Scene objects are often built inactive, given their
 * fields and then activated, because the components act on those fields when they are enabled.
 * Captured output gives exact start times: at 60 frames a second and 44100 samples a second, one
 * game frame is 735 audio frames. The music tests also check the shared channels of the service
 * and the mixer level.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "game/presentation/audio/audio_loop_play.h"
#include "game/presentation/audio/audio_play.h"
#include "game/presentation/audio/bgm_play.h"
#include "tests/game/presentation/audio/audio_service_fixture.h"

using engine::AudioSource;

namespace {
// Frames of a capture at which sound starts after silence.
std::vector<int> Onsets(const engine::audio::AudioCapture& capture) {
    std::vector<int> onsets;
    bool sounding = false;
    for (int f = 0; f < capture.frames(); ++f) {
        // The samples hold two channels side by side, so f * 2 picks the first channel of frame f.
        // Exactly 0 counts as silence, which means two sounds are told apart only if there is a
        // silent frame between them.
        bool now = capture.samples()[static_cast<std::size_t>(f) * 2] != 0.0f;
        if (now && !sounding) onsets.push_back(f);
        sounding = now;
    }
    return onsets;
}
}  // namespace

class AudioComponentsTest : public testing_support::AudioServiceTest {};

TEST_F(AudioComponentsTest, AudioPlayUsesItsOwnSourceWithItsVolumeAndOnePitch) {
    MakeService();
    engine::GameObject* o = engine::World::CreateGameObject("Torch");
    // While the object is inactive the fields can be filled in first; the volume and the pitch are
    // taken over on activation.
    o->SetActive(false);
    auto* play = o->AddComponent<AudioPlay>();
    play->audioClip = Tone("crackle", 0.5f);
    play->volume = 0.4f;
    play->randomPitch = true;
    play->pitchRange = {1.5f, 1.7f};
    o->SetActive(true);

    AudioSource* own = o->GetComponent<AudioSource>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(play->audioSource.get(), own);
    EXPECT_FLOAT_EQ(own->volume, 0.4f);
    EXPECT_GE(own->pitch, 1.5f);
    EXPECT_LE(own->pitch, 1.7f);
    // The pitch is random within the range, so it is remembered here to check that later plays
    // leave it unchanged.
    float pitch = own->pitch;
    EXPECT_FALSE(own->isPlaying());  // onEnablePlay is off

    play->playAudio();
    play->playAudio();
    EXPECT_EQ(own->voiceCount(), 2);  // one-shots overlap
    EXPECT_EQ(own->outputAudioMixerGroup->name(), "Effect");
    EXPECT_FLOAT_EQ(own->pitch, pitch);  // drawn once, not per play
    // Scene events call the method by its name, and this must add a voice just like the direct
    // calls.
    EXPECT_TRUE(engine::CallMethodByName(play, "playAudio"));
    EXPECT_EQ(own->voiceCount(), 3);
}

TEST_F(AudioComponentsTest, AudioPlayTakesAnExistingSourceAndPlaysOnEveryEnable) {
    MakeService();
    engine::GameObject* o = engine::World::CreateGameObject("Chest");
    o->SetActive(false);
    auto* existing = o->AddComponent<AudioSource>();
    auto* play = o->AddComponent<AudioPlay>();
    play->audioClip = Tone("creak", 0.1f);
    play->onEnablePlay = true;
    o->SetActive(true);
    // The component takes the source already on the object instead of adding a second one.
    EXPECT_EQ(o->GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(play->audioSource.get(), existing);
    EXPECT_EQ(existing->voiceCount(), 1);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(existing->voiceCount(), 1);  // deactivation silenced the first
    play->setEnabled(false);
    play->setEnabled(true);
    // Switching off the component alone leaves the object active, so the running voice goes on and
    // the new enable adds a second.
    EXPECT_EQ(existing->voiceCount(), 2);
}

TEST_F(AudioComponentsTest, AudioPlayWithoutItsOwnSourcePlaysOnTheItemChannel) {
    auto* m = MakeService();
    engine::GameObject* o = engine::World::CreateGameObject("Lever");
    o->SetActive(false);
    auto* play = o->AddComponent<AudioPlay>();
    // With this off, no source is added to the object and the clip goes to the service's shared
    // channel for items.
    play->seflPlay = false;
    play->audioClip = Tone("clunk");
    o->SetActive(true);
    EXPECT_EQ(o->GetComponent<AudioSource>(), nullptr);
    play->playAudio();
    EXPECT_EQ(m->itemOnWorldSource->clip, play->audioClip);
    EXPECT_TRUE(m->itemOnWorldSource->isPlaying());
}

TEST_F(AudioComponentsTest, AudioLoopPlayRepeatsOnTheGameClock) {
    MakeService();
    engine::GameObject* o = engine::World::CreateGameObject("Bell");
    o->SetActive(false);
    auto* loop = o->AddComponent<AudioLoopPlay>();
    loop->clip = Tone("ding", 0.1f);
    loop->startRun = true;
    loop->maxTimes = 3;
    loop->interval = 1;
    o->SetActive(true);
    engine::audio::AudioCapture capture;
    // Four seconds leave room for a fourth play, so the three onsets show that maxTimes ends the
    // loop.
    Frames(60 * 4);
    EXPECT_EQ(Onsets(capture), (std::vector<int>{0, 44100, 88200}));  // at 0 s, 1 s and 2 s

    capture.clear();
    loop->StartPlay();
    // One frame at normal speed lets the first play sound before the clock is stopped.
    Frames(1);
    engine::Time::setTimeScale(0);  // stopped game time: the loop waits
    Frames(120);
    EXPECT_EQ(Onsets(capture).size(), 1u);
    engine::Time::setTimeScale(1);
    // With the clock running again, one more second of game time brings the second play.
    Frames(60);
    EXPECT_EQ(Onsets(capture).size(), 2u);
}

TEST_F(AudioComponentsTest, AudioLoopPlayStartsRunAlongsideEachOtherAndZeroPlaysNothing) {
    MakeService();
    engine::GameObject* o = engine::World::CreateGameObject("Drum");
    auto* loop = o->AddComponent<AudioLoopPlay>();
    loop->clip = Tone("boom", 0.05f);
    // Zero means no play at all, not an endless loop.
    loop->maxTimes = 0;
    engine::audio::AudioCapture capture;
    loop->StartPlay();
    Frames(120);
    EXPECT_TRUE(Onsets(capture).empty());

    capture.clear();
    loop->maxTimes = 2;
    loop->interval = 0.5f;
    loop->StartPlay();  // between frames: its first play is mixed with the next frame
    Frames(15);
    loop->StartPlay();
    auto* own = o->GetComponent<AudioSource>();
    // The first loop's 0.05 s tone lasts 3 frames and has ended by frame 15, so the single voice
    // belongs to the second loop.
    EXPECT_EQ(own->voiceCount(), 1);
    Frames(60);
    // Each loop plays at once and again 0.5 s (30 frames) of game time later, resuming in the frame
    // whose clock reaches it.
    EXPECT_EQ(Onsets(capture), (std::vector<int>{0, 15 * 735, 29 * 735, 44 * 735}));
}

TEST_F(AudioComponentsTest, BGMPlayChoosesTheScenesMusicAMomentAfterStart) {
    auto* m = MakeService();
    engine::GameObject* o = engine::World::CreateGameObject("Music");
    auto* bgm = o->AddComponent<BGMPlay>();
    bgm->bgm = Tone("hub", 3);
    bgm->ambient = Tone("wind", 3);
    Frames(5);
    // Five frames after the start nothing plays yet; by the eighth both channels do.
    EXPECT_FALSE(m->bgmSource->isPlaying());
    Frames(3);
    EXPECT_EQ(m->bgmSource->clip->name(), "hub");
    EXPECT_EQ(m->ambientSource->clip->name(), "wind");
    EXPECT_TRUE(m->bgmSource->isPlaying());
    EXPECT_TRUE(m->ambientSource->isPlaying());

    // The next scene names the same music and stops the ambience: the music goes on unbroken.
    Frames(30);
    float t = m->bgmSource->time();
    auto* next = engine::World::CreateGameObject("NextMusic")->AddComponent<BGMPlay>();
    next->bgm = Tone("hub", 3);
    next->stopAmbient = true;
    Frames(8);
    // The position moved on by just the 8 frames, where a restarted clip would be near 0 again.
    EXPECT_NEAR(m->bgmSource->time(), t + 8.0f / 60, 1e-3);
    EXPECT_FALSE(m->ambientSource->isPlaying());

    next->PlayAmbient(true);  // the channel's own clip from the start
    EXPECT_TRUE(m->ambientSource->isPlaying());
    EXPECT_EQ(m->ambientSource->time(), 0.0f);
    Frames(10);
    float a = m->ambientSource->time();
    // Asking again while the ambience plays must not restart it, so the position stays at a.
    next->PlayAmbient(true);
    EXPECT_FLOAT_EQ(m->ambientSource->time(), a);
    next->PlayAmbient(false);
    EXPECT_FALSE(m->ambientSource->isPlaying());

    next->stopBGM();
    EXPECT_FALSE(m->bgmSource->isPlaying());
    next->playBGM();
    EXPECT_TRUE(m->bgmSource->isPlaying());
    auto* silent = engine::World::CreateGameObject("Silence")->AddComponent<BGMPlay>();
    // A scene can also ask for silence, and this too takes effect a few frames after the start.
    silent->stopBgm = true;
    Frames(8);
    EXPECT_FALSE(m->bgmSource->isPlaying());
}

TEST_F(AudioComponentsTest, BGMPlayLowersTheMusicAndRecoversIt) {
    auto* bgm = engine::World::CreateGameObject("Music")->AddComponent<BGMPlay>();
    bgm->mixer = mixer_;
    bgm->recoverBGMVolume();  // nothing remembered yet: the -15 dB default
    EXPECT_FLOAT_EQ(Level("BGM"), -15);
    mixer_->SetFloat("BGM", -4);
    // Lowering first stores the current level, -4, in the volume field, and that is what
    // recovering goes back to.
    bgm->setBGMVolume(-30);
    EXPECT_FLOAT_EQ(Level("BGM"), -30);
    EXPECT_FLOAT_EQ(bgm->volume, -4);
    bgm->recoverBGMVolume();
    EXPECT_FLOAT_EQ(Level("BGM"), -4);
    EXPECT_TRUE(engine::CallMethodByName(bgm, "setBGMVolume", engine::Arg::Float(-200)));
    // The request for -200 is held at the mixer's lower limit of -80 dB.
    EXPECT_FLOAT_EQ(Level("BGM"), -80);
}
