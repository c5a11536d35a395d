#include <gtest/gtest.h>
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_format.h"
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
    source->clip = testing_support::ConstantClip("tone", 44100, 2.0f);  // limited below full scale on the way out
    source->loop = true;
    source->Play();
    audio::AudioCapture capture;
    Frames(5);
    if (audio::IsHeadless())
        EXPECT_EQ(capture.frames(), 5 * 735);
    else
        EXPECT_EQ(capture.frames(), 0);  // the device's own thread mixes; the game thread makes no mix
    EXPECT_TRUE(source->isPlaying());
    audio::Init(true);
    EXPECT_TRUE(audio::IsHeadless());
    audio::Shutdown();
    EXPECT_TRUE(audio::IsHeadless());
}

// SDL's disk driver writes the device's stream to a file in real time, as a sound card would play
// it: a game thread that stops for half a second must leave no silence in it.
TEST_F(AudioDeviceTest, AStalledGameThreadLeavesNoGapInTheDevicesStream) {
    auto file = std::filesystem::temp_directory_path() / ("mimic-disk-audio-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    audio::Init(false);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (audio::IsHeadless()) GTEST_SKIP() << "this SDL has no disk audio driver";
    auto* source = World::CreateGameObject("Speaker")->AddComponent<AudioSource>();
    source->clip = testing_support::ConstantClip("hum", 4410, 0.25f);
    source->loop = true;
    source->Play();
    Frames(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a level build on the game thread
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    source->Stop();
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    audio::Shutdown();

    // The stream as the device played it: interleaved stereo floats.
    std::string bytes;
    {
        std::ifstream raw(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(raw), {});
    }
    std::filesystem::remove(file);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    auto first = std::find_if(samples.begin(), samples.end(), [](float v) { return v != 0; });
    auto last = std::find_if(samples.rbegin(), samples.rend(), [](float v) { return v != 0; }).base();
    ASSERT_LT(first, last) << "the device played nothing";
    auto gap = std::find_if(first, last, [](float v) { return v != 0.25f; });
    EXPECT_EQ(gap, last) << "the stream breaks at frame " << (gap - samples.begin()) / 2;
    // The sound went on through the stall, not only before it.
    RecordProperty("unbrokenFrames", static_cast<int>((last - first) / 2));
    EXPECT_GT((last - first) / 2, audio::kSampleRate / 2);
}
