/*
 * Checks the mixer, a tree of groups with volumes in decibels that is read from JSON. Exposed
 * volumes are set and read by parameter name, and a group's Gain() turns the volumes from it up to
 * the root into one linear factor. The first tests parse a mixer directly; the later ones load
 * mixers and groups by asset path, where a group and its mixer must refer to the same object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio_mixer.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {
// Parents stand before their children, an order the loader insists on. Master has no exposed name,
// so it can be changed only through its group, and Ambient and Effect leave out their volume.
const char* kMixer = R"({"range": [-80, 20], "groups": [
  {"name": "Master", "volume": 0},
  {"name": "BGM", "parent": "Master", "volume": -6, "exposed": "BGM"},
  {"name": "Ambient", "parent": "Master", "exposed": "Ambient"},
  {"name": "Effect", "parent": "Master", "exposed": "Effect"}]})";

// Parses the data anew on each call, so levels set in one test do not carry over to another.
std::shared_ptr<AudioMixer> TestMixer() { return AudioMixer::FromJson(Json::parse(kMixer), "test"); }
}  // namespace

class AudioMixerTest : public testing_support::WorldTest {};

TEST_F(AudioMixerTest, ExposedParametersAreSetAndReadByNameWithinTheRange) {
    auto mixer = TestMixer();
    // A value outside the mixer's range, so the check below passes only if GetFloat wrote to it.
    float db = 123;
    ASSERT_TRUE(mixer->GetFloat("BGM", db));
    EXPECT_FLOAT_EQ(db, -6);  // the level the data gives

    struct Case {
        const char* parameter;
        float set;
        float expected;
    };
    // Levels inside -80..20 are kept as given; those outside end at the nearer limit, so -200
    // reads back as -80 and 45 as 20. The infinities follow the same rule.
    for (Case c : {Case{"BGM", -4, -4}, Case{"Ambient", 7.5f, 7.5f}, Case{"Effect", -200, -80}, Case{"Effect", 45, 20},
                   Case{"BGM", -std::numeric_limits<float>::infinity(), -80},
                   Case{"Ambient", std::numeric_limits<float>::infinity(), 20}}) {
        SCOPED_TRACE(std::string(c.parameter) + " := " + std::to_string(c.set));
        EXPECT_TRUE(mixer->SetFloat(c.parameter, c.set));
        ASSERT_TRUE(mixer->GetFloat(c.parameter, db));
        EXPECT_FLOAT_EQ(db, c.expected);
        // Parameter and group volume are one value. The lookup by parameter works because the
        // exposed names in kMixer equal the group names.
        EXPECT_FLOAT_EQ(mixer->FindGroup(c.parameter)->volume(), c.expected);
    }
}

TEST_F(AudioMixerTest, UnknownParameterAndNotANumberChangeNothing) {
    auto mixer = TestMixer();
    ASSERT_TRUE(mixer->SetFloat("Effect", -10));
    // NaN compares false with both limits, so a plain clamp would let it through; it has to be
    // refused, leaving the -10 set before.
    EXPECT_FALSE(mixer->SetFloat("Effect", std::nanf("")));
    EXPECT_FALSE(mixer->SetFloat("Master", 3));  // a group, but not exposed
    EXPECT_FALSE(mixer->SetFloat("bgm", 3));     // names are exact
    float db = 0;
    EXPECT_FALSE(mixer->GetFloat("Nope", db));
    ASSERT_TRUE(mixer->GetFloat("Effect", db));
    EXPECT_FLOAT_EQ(db, -10);
    EXPECT_FLOAT_EQ(mixer->FindGroup("Master")->volume(), 0);
    // The names come back in alphabetical order, not in the order of the data, which lists BGM
    // first.
    EXPECT_EQ(mixer->ExposedParameters(), (std::vector<std::string>{"Ambient", "BGM", "Effect"}));
}

TEST_F(AudioMixerTest, GroupGainMultipliesDownTheTreeAndTheBottomOfTheRangeIsSilence) {
    auto mixer = TestMixer();
    AudioMixerGroup* bgm = mixer->FindGroup("BGM");
    EXPECT_NEAR(bgm->Gain(), std::pow(10.0f, -6.0f / 20.0f), 1e-6);
    // -6.0206 dB is a factor of 0.5, so Master and BGM together give 0.5 * 0.5 = 0.25.
    mixer->FindGroup("Master")->setVolume(-6.0206f);
    mixer->SetFloat("BGM", -6.0206f);
    EXPECT_NEAR(bgm->Gain(), 0.25f, 1e-4);
    // 20 dB is a factor of 10, and Master still halves it: 5.
    mixer->SetFloat("BGM", 20);
    EXPECT_NEAR(bgm->Gain(), 5.0f, 1e-3);
    // At the lower limit the gain is exactly zero, not the 0.0001 that 10^(-80/20) would give.
    mixer->SetFloat("BGM", -80);
    EXPECT_EQ(bgm->Gain(), 0.0f);
    mixer->SetFloat("BGM", 0);
    // Silence passes down the tree: BGM is at 0 dB here, yet Master below the range makes its gain
    // zero.
    mixer->FindGroup("Master")->setVolume(-500);
    EXPECT_EQ(bgm->Gain(), 0.0f);
    EXPECT_EQ(bgm->audioMixer(), mixer.get());
    EXPECT_EQ(bgm->parent(), mixer->FindGroup("Master"));
}

TEST_F(AudioMixerTest, MalformedMixerDataIsRefusedWithTheMixerName) {
    // In turn: a group without a name, a name used twice, a parent listed after its child, one
    // parameter exposed by two groups, a reversed range, a range with one number, and no group
    // list.
    for (const char* bad : {
             R"({"groups": [{"volume": 0}]})",
             R"({"groups": [{"name": "A"}, {"name": "A"}]})",
             R"({"groups": [{"name": "B", "parent": "A"}, {"name": "A"}]})",
             R"({"groups": [{"name": "A", "exposed": "X"}, {"name": "B", "exposed": "X"}]})",
             R"({"range": [20, -80], "groups": []})",
             R"({"range": [0], "groups": []})",
             R"({"range": [-80, 20]})",
         }) {
        SCOPED_TRACE(bad);
        try {
            AudioMixer::FromJson(Json::parse(bad), "broken");
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            // The name given to FromJson must appear in the message, so that a bad file can be
            // found from the error.
            EXPECT_NE(std::string(e.what()).find("mixer broken"), std::string::npos) << e.what();
        }
    }
}

TEST_F(AudioMixerTest, GroupsLoadByPathAndShareOneMixer) {
    WriteData("audio/mixer.json", kMixer);
    // The part after # picks the group within the file. Both groups and the mixer loaded by plain
    // path share one object, so a level set through the mixer shows in a group already held.
    auto bgm = AssetStore::Load<AudioMixerGroup>("audio/mixer.json#BGM");
    auto effect = AssetStore::Load<AudioMixerGroup>("audio/mixer.json#Effect");
    auto mixer = AssetStore::Load<AudioMixer>("audio/mixer.json");
    ASSERT_TRUE(bgm && effect && mixer);
    EXPECT_EQ(bgm->audioMixer(), mixer.get());
    EXPECT_EQ(effect->audioMixer(), mixer.get());
    mixer->SetFloat("Effect", -12);
    EXPECT_FLOAT_EQ(effect->volume(), -12);

    engine::LogCapture log;
    // A group missing from the file, a group path without its # part and a missing file all throw
    // instead of returning null.
    EXPECT_THROW(AssetStore::Load<AudioMixerGroup>("audio/mixer.json#Voice"), std::runtime_error);
    EXPECT_THROW(AssetStore::Load<AudioMixerGroup>("audio/mixer.json"), std::runtime_error);
    EXPECT_THROW(AssetStore::Load<AudioMixer>("audio/missing.json"), std::exception);
}

TEST_F(AudioMixerTest, TheGamesMixerHasItsGroupsAndParameters) {
    UseRealAssets();
    auto mixer = AssetStore::Load<AudioMixer>("audio/mixer.json");
    ASSERT_TRUE(mixer);
    for (const char* g : {"Master", "BGM", "Ambient", "Effect"}) EXPECT_NE(mixer->FindGroup(g), nullptr) << g;
    EXPECT_EQ(mixer->ExposedParameters(), (std::vector<std::string>{"Ambient", "BGM", "Effect"}));
    EXPECT_FLOAT_EQ(mixer->minDecibels(), -80);
    EXPECT_FLOAT_EQ(mixer->maxDecibels(), 20);
    for (const char* g : {"BGM", "Ambient", "Effect"}) EXPECT_EQ(mixer->FindGroup(g)->parent(), mixer->FindGroup("Master"));
}
