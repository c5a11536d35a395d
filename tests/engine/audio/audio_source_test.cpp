/*
 * Checks playback by mixing an exact number of frames and reading sample values. Constant clips
 * show the gain applied, and a ramp shows the position in the clip. Calls to audio::Mix move the
 * playing voices on, so their order and frame counts are part of what a test asserts. A source has
 * one main voice, restarted by Play, beside any number of overlapping one-shots; Stop ends them
 * all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_mix.h"
#include "engine/audio/audio_source.h"
#include "engine/core/lifecycle.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "support/audio_clips.h"
#include "support/world_fixture.h"

using namespace engine;
using testing_support::ConstantClip;
using testing_support::MakeClip;

namespace {
// Without a "volume" the groups start at 0 dB, a factor of 1. Only Effect is exposed, so the tests
// reach Master through FindGroup.
const char* kMixer = R"({"range": [-80, 20], "groups": [
  {"name": "Master"}, {"name": "Effect", "parent": "Master", "exposed": "Effect"}]})";

// Left channel of frame f of a mix.
float At(const std::vector<float>& mix, int f) { return mix[static_cast<std::size_t>(f) * 2]; }
}  // namespace

class AudioSourceTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        source_ = World::CreateGameObject("Speaker")->AddComponent<AudioSource>();
        // Sample f has the value f, so a mixed value names the clip frame it came from. Values run
        // up to 999, far beyond full scale, and can be read back because audio::Mix does not clip.
        ramp_ = MakeClip("ramp", 1000, [](int f) { return static_cast<float>(f); });
    }
    AudioSource* source_ = nullptr;
    std::shared_ptr<AudioClip> ramp_;
};

TEST_F(AudioSourceTest, VolumeGroupGainAndOneShotScaleMultiplyIntoTheMix) {
    auto mixer = AudioMixer::FromJson(Json::parse(kMixer), "m");
    source_->clip = ConstantClip("half", 100, 0.5f);
    source_->volume = 0.5f;
    source_->Play();
    EXPECT_FLOAT_EQ(At(audio::Mix(1), 0), 0.25f);  // no group: straight out

    source_->outputAudioMixerGroup = AudioMixer::Group(mixer, "Effect");
    // Half again: 0.5 (clip) * 0.5 (volume) * 0.5 (group) = 0.125. Lowering Master by the same
    // amount next gives 0.0625.
    mixer->SetFloat("Effect", -6.0206f);
    EXPECT_NEAR(At(audio::Mix(1), 0), 0.125f, 1e-5);
    mixer->FindGroup("Master")->setVolume(-6.0206f);
    EXPECT_NEAR(At(audio::Mix(1), 0), 0.0625f, 1e-5);
    mixer->SetFloat("Effect", -80);
    EXPECT_EQ(At(audio::Mix(1), 0), 0.0f);
    EXPECT_TRUE(source_->isPlaying());  // a silent group does not stop the source

    mixer->SetFloat("Effect", 0);
    mixer->FindGroup("Master")->setVolume(0);
    source_->Stop();
    // With the volume held at 1 the one-shot gives 0.5 * 1 * 0.5 = 0.25; an unlimited 3 would give
    // 0.75.
    source_->volume = 3;  // kept within 0..1
    source_->PlayOneShot(ConstantClip("one", 100, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(At(audio::Mix(1), 0), 0.25f);
}

TEST_F(AudioSourceTest, OneShotsOverlapWhilePlayRestartsTheMainVoice) {
    auto tick = ConstantClip("tick", 100, 0.25f);
    source_->PlayOneShot(tick);
    // Puts the first tick ten frames ahead of the second, so that their ends can be told apart.
    audio::Mix(10);
    source_->PlayOneShot(tick);
    EXPECT_EQ(source_->voiceCount(), 2);
    EXPECT_FLOAT_EQ(At(audio::Mix(1), 0), 0.5f);
    // The first tick has played 11 of its 100 frames, so 89 remain: frames 0 to 88 hold both ticks
    // and frame 89 only the second.
    auto rest = audio::Mix(90);
    EXPECT_FLOAT_EQ(At(rest, 88), 0.5f);
    EXPECT_FLOAT_EQ(At(rest, 89), 0.25f);  // the first has ended, the second goes on
    EXPECT_EQ(source_->voiceCount(), 1);

    source_->clip = ramp_;
    source_->Play();
    EXPECT_EQ(source_->voiceCount(), 2);  // the main voice does not cut one-shots
    // Long enough for the last 9 frames of the second tick to run out, so the count of 1 below
    // shows that Play reused the main voice and did not add another.
    audio::Mix(300);
    source_->Play();
    auto mix = audio::Mix(2);
    EXPECT_FLOAT_EQ(At(mix, 0), 0.0f);  // the ramp from its start
    EXPECT_FLOAT_EQ(At(mix, 1), 1.0f);
    EXPECT_EQ(source_->voiceCount(), 1);
}

TEST_F(AudioSourceTest, SoundEndsAfterItsLengthUnlessItLoops) {
    source_->clip = ramp_;
    source_->Play();
    // One frame short of the clip's 1000, so the source still plays; the next single frame ends
    // it. time() is in seconds, hence the division by the sample rate.
    audio::Mix(999);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_NEAR(source_->time(), 999.0f / 44100, 1e-7);
    audio::Mix(1);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(At(audio::Mix(1), 0), 0.0f);

    source_->loop = true;
    source_->Play();
    // Two full passes and 500 frames: frame 1000 is the start of the second pass, frame 2499 reads
    // 499 and the position is left at 500.
    auto mix = audio::Mix(2500);
    EXPECT_FLOAT_EQ(At(mix, 999), 999.0f);
    EXPECT_FLOAT_EQ(At(mix, 1000), 0.0f);
    EXPECT_FLOAT_EQ(At(mix, 2499), 499.0f);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_NEAR(source_->time(), 500.0f / 44100, 1e-7);
    source_->setTime(0.5f);  // past the end of the clip: held at its end
    EXPECT_NEAR(source_->time(), 1000.0f / 44100, 1e-7);
}

TEST_F(AudioSourceTest, PitchResamplesTheClip) {
    source_->clip = ramp_;
    struct Case {
        float pitch;
        float expectedAt10;
        int framesToEnd;
    };
    // Pitch is the step through the clip per mixed frame: at 2, frame 10 reads 20 and the 1000
    // frames last 500. A pitch of 9 is held at 3, so frame 10 reads 30 and the end comes after
    // 1000 / 3 rounded up, 334 frames.
    for (Case c : {Case{2, 20, 500}, Case{0.5f, 5, 2000}, Case{1, 10, 1000}, Case{9, 30, 334}}) {
        SCOPED_TRACE(c.pitch);
        source_->pitch = c.pitch;
        source_->Play();
        auto mix = audio::Mix(c.framesToEnd - 1);
        EXPECT_FLOAT_EQ(At(mix, 10), c.expectedAt10);
        EXPECT_TRUE(source_->isPlaying());
        audio::Mix(1);
        EXPECT_FALSE(source_->isPlaying());
    }
    // Mixed frame 1 falls at clip position 0.5, and interpolating between the samples 0 and 1
    // gives 0.5.
    source_->pitch = 0.5f;
    source_->Play();
    EXPECT_FLOAT_EQ(At(audio::Mix(2), 1), 0.5f);  // halfway between two samples
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceStopEndsEverything) {
    source_->clip = ramp_;
    source_->Play();
    audio::Mix(100);
    source_->Pause();
    EXPECT_FALSE(source_->isPlaying());
    // Fifty frames pass in silence without moving the paused voice, so the first value after
    // UnPause is 100, not 150.
    EXPECT_EQ(At(audio::Mix(50), 49), 0.0f);
    source_->UnPause();
    EXPECT_FLOAT_EQ(At(audio::Mix(1), 0), 100.0f);

    // Added while the main voice is still running, so the count of 0 shows that Stop clears both
    // kinds of voice.
    source_->PlayOneShot(ConstantClip("tick", 100, 1));
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(source_->voiceCount(), 0);
    EXPECT_EQ(At(audio::Mix(1), 0), 0.0f);
    source_->Play();  // a stopped source starts again from the beginning
    EXPECT_FLOAT_EQ(At(audio::Mix(2), 1), 1.0f);
}

TEST_F(AudioSourceTest, DisabledOrInactiveSourcesAreSilentAndDestroyedOnesLeaveTheMix) {
    source_->clip = ConstantClip("tone", 10000, 1);
    // Turned off first, so that enabling the source further down does not start the clip by
    // itself.
    source_->playOnAwake = false;
    source_->setEnabled(false);
    source_->Play();
    // Requests made to a disabled source are dropped, not kept for later: it is still not playing
    // once enabled.
    source_->PlayOneShot(source_->clip);
    EXPECT_FALSE(source_->isPlaying());

    source_->setEnabled(true);
    EXPECT_FALSE(source_->isPlaying());
    source_->Play();
    source_->setEnabled(false);
    EXPECT_FALSE(source_->isPlaying());

    source_->playOnAwake = true;  // plays its clip whenever it is enabled
    source_->setEnabled(true);
    EXPECT_TRUE(source_->isPlaying());
    source_->gameObject()->SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(At(audio::Mix(1), 0), 0.0f);
    // Activating the object counts as enabling the source, so playOnAwake starts the clip again
    // without a call to Play.
    source_->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(At(audio::Mix(1), 0), 1.0f);

    // A second source that must go on sounding: with the first destroyed the mix holds 0.5 alone,
    // not 1.5. Its clip of 10000 frames outlasts the frame stepped in between.
    auto* other = World::CreateGameObject("Other")->AddComponent<AudioSource>();
    other->PlayOneShot(ConstantClip("tick", 10000, 0.5f));
    Destroy(source_->gameObject());
    Frames(1);
    EXPECT_FLOAT_EQ(At(audio::Mix(1), 0), 0.5f);
}

TEST_F(AudioSourceTest, SourcesComeFromSceneDataAndAnswerByName) {
    // Written before the scene is built, because the component's fields name the clip and the
    // mixer group by asset path.
    testing_support::WriteWav(data_ / "sounds/tone.wav", 44100, 1, std::vector<std::int16_t>(4410, 16384));
    WriteData("audio/mixer.json", kMixer);
    Json doc = Json::parse(R"({"objects": [{"id": 1, "name": "Torch", "components": [
        {"type": "AudioSource", "id": 2, "fields": {"clip": "sounds/tone.wav", "loop": true, "pitch": 1,
         "volume": 0.5, "outputAudioMixerGroup": "audio/mixer.json#Effect"}}]}]})");
    ASSERT_EQ(BuildSceneContents(scene_, doc, "scenes/Torch.json"), 0);
    auto* torch = GameObject::FindByName("Torch")->GetComponent<AudioSource>();
    ASSERT_NE(torch, nullptr);
    ASSERT_TRUE(torch->clip);
    EXPECT_EQ(torch->clip->name(), "tone");
    EXPECT_TRUE(torch->loop);
    ASSERT_TRUE(torch->outputAudioMixerGroup);
    EXPECT_EQ(torch->outputAudioMixerGroup->name(), "Effect");
    bool playing = false;
    // Calls the method through its registered name, and the later Stop and PlayOneShot calls go
    // the same way. The scene data does not mention playOnAwake, so a playing source also shows
    // that it is on by default.
    ASSERT_TRUE(CallQueryByName(torch, "isPlaying", &playing));
    EXPECT_TRUE(playing);  // playOnAwake

    source_->playOnAwake = false;
    // Ends the looping main voice first, so the voice counted and mixed below is the one-shot
    // alone.
    ASSERT_TRUE(CallMethodByName(torch, "Stop"));
    ASSERT_TRUE(CallMethodByName(torch, "PlayOneShot", Arg::Asset(torch->clip)));
    EXPECT_EQ(torch->voiceCount(), 1);
    EXPECT_NEAR(At(audio::Mix(1), 0), 0.25f, 1e-3);  // 16384 / 32768 at volume 0.5
}
