/*
 * Checks how sound files become clips. WAV data is converted on loading to 44100 Hz stereo floats,
 * while Ogg data stays streamed and is decoded as it is mixed. The conversion tests write small
 * files into the fixture's data folder and read the result through data(); the tests of shipped
 * sounds call UseRealAssets first. Streaming is observed through an AudioSource, whose position
 * moves on with the frames asked of audio::Mix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mix.h"
#include "engine/audio/audio_source.h"
#include "support/audio_clips.h"
#include "support/world_fixture.h"

using namespace engine;

class AudioClipTest : public testing_support::WorldTest {};

TEST_F(AudioClipTest, WavFilesAreConvertedToTheMixingFormat) {
    // Half a second of mono at 22050 Hz: a step from +0.5 to -0.5 halfway.
    std::vector<std::int16_t> mono(11025, 16384);
    // The step falls at sample 5512 of 11025, so the quarter and three-quarter points read below
    // lie far from the edge, where resampling may blur the value.
    std::fill(mono.begin() + 5512, mono.end(), -16384);
    testing_support::WriteWav(data_ / "sounds/step.wav", 22050, 1, mono);
    auto clip = AssetStore::Load<AudioClip>("sounds/step.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "step");
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    const auto& d = clip->data();
    // Samples are interleaved: frame f has its left value at 2 * f and its right at 2 * f + 1. The
    // size is asserted because the indexes below rely on it.
    ASSERT_EQ(d.size(), static_cast<std::size_t>(clip->samples()) * 2);
    int quarter = clip->samples() / 4;
    EXPECT_NEAR(d[2 * quarter], 0.5f, 0.02f);
    EXPECT_NEAR(d[2 * quarter + 1], 0.5f, 0.02f);  // mono goes to both sides
    EXPECT_NEAR(d[2 * 3 * quarter], -0.5f, 0.02f);
    EXPECT_EQ(AssetStore::Load<AudioClip>("sounds/step.wav"), clip);  // loaded once

    // Two frames already at the mixing rate, so values map one to one: 32767 / 32768 is just under
    // 1, and index 3, the right side of the second frame, is 16384 / 32768 = 0.5.
    std::vector<std::int16_t> stereo{32767, -32768, 0, 16384};
    testing_support::WriteWav(data_ / "sounds/pair.wav", 44100, 2, stereo);
    auto pair = AudioClip::LoadWav("sounds/pair.wav");
    ASSERT_EQ(pair->samples(), 2);
    EXPECT_NEAR(pair->data()[0], 1.0f, 1e-3);
    EXPECT_NEAR(pair->data()[1], -1.0f, 1e-3);
    EXPECT_NEAR(pair->data()[3], 0.5f, 1e-3);
}

TEST_F(AudioClipTest, UnreadableSoundsFailNamingTheFile) {
    WriteData("sounds/noise.wav", "not a wave file");
    for (const char* path : {"sounds/missing.wav", "sounds/noise.wav"}) {
        try {
            AudioClip::LoadWav(path);
            // Reached only when LoadWav returns; the failure is recorded and the loop still tries
            // the other path.
            ADD_FAILURE() << path << " loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST_F(AudioClipTest, SetDataWritesInsideTheClipOnly) {
    auto clip = AudioClip::Create("made", 3);
    // Four frames offered at frame 1 of a three-frame clip: frame 0 stays zero, frames 1 and 2
    // take the 1s and 2s, and the 3s and 4s are dropped.
    clip->SetData({1, 1, 2, 2, 3, 3, 4, 4}, 1);
    EXPECT_EQ(clip->data(), (std::vector<float>{0, 0, 1, 1, 2, 2}));
    // Frame 3 is one past the end and -1 is before the start; neither write may change the data.
    clip->SetData({9, 9}, 3);
    clip->SetData({9, 9}, -1);
    EXPECT_EQ(clip->data(), (std::vector<float>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(AudioClip::Create("empty", -5)->samples(), 0);
}

TEST_F(AudioClipTest, TheGamesSoundsLoad) {
    UseRealAssets();
    for (const char* file : {"jump.wav", "hit_0.wav", "ui_open.wav", "music_hub.ogg", "ambience_dungeon.ogg", "step_0.wav"}) {
        auto clip = AssetStore::Load<AudioClip>(std::string("sounds/") + file);
        ASSERT_TRUE(clip) << file;
        EXPECT_EQ(clip->name(), std::filesystem::path(file).stem().string());
        EXPECT_GT(clip->length(), 0.05f) << file;
    }
}

// Long loops are Ogg Vorbis, streamed: nothing is decoded up front, the voice's reader decodes
// as it plays, seeks when moved, and wraps round when looping.
TEST_F(AudioClipTest, OggClipsStreamWhilePlaying) {
    UseRealAssets();
    auto music = AssetStore::Load<AudioClip>("sounds/music_hub.ogg");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->streamed());
    EXPECT_TRUE(music->data().empty());
    EXPECT_NEAR(music->length(), 19.2f, 0.01f);
    auto* source = World::CreateGameObject("Music")->AddComponent<AudioSource>();
    source->clip = music;
    source->loop = true;
    source->Play();
    // Peak level over both channels, enough to tell music from silence without knowing its
    // samples.
    auto loud = [](const std::vector<float>& mix) {
        float peak = 0;
        for (float v : mix) peak = std::max(peak, std::abs(v));
        return peak;
    };
    EXPECT_GT(loud(audio::Mix(44100)), 0.05f);
    EXPECT_NEAR(source->time(), 1.0f, 1e-3f);
    // From 0.1 s before the end, 22050 frames last 0.5 s: 0.1 s to the end, then 0.4 s from the
    // start, which is the time expected below.
    source->setTime(music->length() - 0.1f);
    EXPECT_GT(loud(audio::Mix(22050)), 0.05f);  // on past the end, from the start again
    EXPECT_NEAR(source->time(), 0.4f, 1e-3f);
    EXPECT_TRUE(source->isPlaying());

    // The file begins with the Ogg page marker but has no valid stream after it, so matching the
    // first four bytes is not enough to load it.
    WriteData("sounds/fake.ogg", "OggS but not really");
    EXPECT_THROW(AudioClip::Load("sounds/fake.ogg"), std::runtime_error);
}
