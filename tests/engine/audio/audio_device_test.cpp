#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "support/audio_clips.h"
#include "support/world_fixture.h"

using namespace engine;

class AudioDeviceTest : public testing_support::WorldTest {
protected:
    void TearDown() override {
        audio::Shutdown();
        WorldTest::TearDown();
    }
};

TEST_F(AudioDeviceTest, NullDeviceMixesEachFramesRealTimeEvenWhenGameTimeStops) {
    ASSERT_TRUE(audio::IsHeadless());
    auto* source = World::CreateGameObject("Speaker")->AddComponent<AudioSource>();
    source->clip = testing_support::ConstantClip("tone", 1000, 0.5f);
    source->Play();
    audio::AudioCapture capture;
    Frames(1);
    EXPECT_EQ(capture.frames(), 735);  // 1/60 s at 44100 Hz
    EXPECT_FLOAT_EQ(capture.samples()[0], 0.5f);
    EXPECT_TRUE(source->isPlaying());
    Time::setTimeScale(0);  // a paused game still sounds
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(capture.frames(), 1470);
    EXPECT_FLOAT_EQ(capture.samples()[2 * 999], 0.5f);
    EXPECT_EQ(capture.samples()[2 * 1000], 0.0f);
    Frames(58);
    EXPECT_EQ(capture.frames(), 44100);
}

TEST_F(AudioDeviceTest, RealDeviceOpensOrFallsBackAndClosesCleanly) {
    // Tests run with SDL's dummy audio driver; without one the null device takes over.
    audio::Init(false);
    auto* source = World::CreateGameObject("Speaker")->AddComponent<AudioSource>();
    source->clip = testing_support::ConstantClip("tone", 44100, 2.0f);  // clipped to full scale on the way out
    source->loop = true;
    source->Play();
    audio::AudioCapture capture;
    Frames(5);
    if (audio::IsHeadless())
        EXPECT_EQ(capture.frames(), 5 * 735);
    else
        EXPECT_GE(capture.frames(), 3087);  // the first frame fills the device queue 0.07 s ahead
    EXPECT_TRUE(source->isPlaying());
    audio::Init(true);
    EXPECT_TRUE(audio::IsHeadless());
    audio::Shutdown();
    EXPECT_TRUE(audio::IsHeadless());
}
