#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "support/audio_clips.h"
#include "support/world_fixture.h"

using namespace engine;

class AudioClipTest : public testing_support::WorldTest {};

TEST_F(AudioClipTest, WavFilesAreConvertedToTheMixingFormat) {
    // Half a second of mono at 22050 Hz: a step from +0.5 to -0.5 halfway.
    std::vector<std::int16_t> mono(11025, 16384);
    std::fill(mono.begin() + 5512, mono.end(), -16384);
    testing_support::WriteWav(data_ / "sounds/step.wav", 22050, 1, mono);
    auto clip = AssetStore::Load<AudioClip>("sounds/step.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "step");
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    const auto& d = clip->data();
    ASSERT_EQ(d.size(), static_cast<std::size_t>(clip->samples()) * 2);
    int quarter = clip->samples() / 4;
    EXPECT_NEAR(d[2 * quarter], 0.5f, 0.02f);
    EXPECT_NEAR(d[2 * quarter + 1], 0.5f, 0.02f);  // mono goes to both sides
    EXPECT_NEAR(d[2 * 3 * quarter], -0.5f, 0.02f);
    EXPECT_EQ(AssetStore::Load<AudioClip>("sounds/step.wav"), clip);  // loaded once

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
            ADD_FAILURE() << path << " loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST_F(AudioClipTest, SetDataWritesInsideTheClipOnly) {
    auto clip = AudioClip::Create("made", 3);
    clip->SetData({1, 1, 2, 2, 3, 3, 4, 4}, 1);
    EXPECT_EQ(clip->data(), (std::vector<float>{0, 0, 1, 1, 2, 2}));
    clip->SetData({9, 9}, 3);
    clip->SetData({9, 9}, -1);
    EXPECT_EQ(clip->data(), (std::vector<float>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(AudioClip::Create("empty", -5)->samples(), 0);
}

TEST_F(AudioClipTest, TheGamesSoundsLoad) {
    UseRealAssets();
    for (const char* name : {"jump", "hit_0", "ui_open", "music_hub", "ambience_dungeon", "step_0"}) {
        auto clip = AssetStore::Load<AudioClip>(std::string("sounds/") + name + ".wav");
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.05f) << name;
    }
}
