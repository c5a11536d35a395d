/*
 * Checks the game's audio service by what can be observed from outside: the clip, play time and
 * voice count of its sources, the groups they feed, the mixer's levels and the mixed samples
 * themselves. Most tests build a service through the fixture, which fills its fields on an
 * inactive object and then activates it, so anything a test wants in place at creation goes into
 * the edit callback or the settings record first. Requests then go through static operations that
 * find the service by its shared instance pointer, while the tests read the channels from the
 * returned object. Time moves when a test runs frames, 60 to the second, and constant-valued tones
 * turn a mixed sample into a sum of the sounds being heard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene_builder.h"
#include "game/presentation/ui/ui_open_sound.h"
#include "tests/game/presentation/audio/audio_service_fixture.h"

using engine::AudioSource;
using engine::Ref;

namespace {
// Left channel of frame f.
float At(const std::vector<float>& mix, int f) { return mix[static_cast<std::size_t>(f) * 2]; }
}  // namespace

// Gives these tests a suite name of their own; the setup and helpers are the fixture's.
class AudioManagerTest : public testing_support::AudioServiceTest {};

// Builds the object by hand instead of through MakeService, because a source has to stand on it
// before the service does. The twelve sources expected are that one plus the eleven channels the
// service adds.
TEST_F(AudioManagerTest, CreationMakesTheElevenChannelsAndRoutesThem) {
    engine::GameObject* o = engine::World::CreateGameObject("AudioManager");
    // Activation is held back until the three groups are set; the service routes its channels when
    // it comes alive, so groups assigned after that would come too late for the checks below.
    o->SetActive(false);
    auto* placed = o->AddComponent<AudioSource>();  // one the editor put there
    auto* m = o->AddComponent<AudioManager>();
    m->mixerBGM = Group("BGM");
    m->mixerAmbient = Group("Ambient");
    m->mixerEffect = Group("Effect");
    o->SetActive(true);

    EXPECT_EQ(AudioManager::instance.get(), m);
    std::vector<AudioSource*> sources = o->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 12u);
    std::vector<Ref<AudioSource>> channels{m->ambientSource, m->bgmSource,         m->playerSource, m->playerRunSource,
                                           m->skillSource,   m->dashSource,        m->itemOnWorldSource,
                                           m->UISource,      m->duangSource,       m->explosionSource,
                                           m->bloodSource};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(channels[i].get(), sources[i + 1]);  // created in table order, after the placed one
        // Ambience and music, the first two in the list, loop; the other nine play once.
        EXPECT_EQ(channels[i]->loop, i < 2);
        const char* group = i == 0 ? "Ambient" : i == 1 ? "BGM" : "Effect";
        // Asserted rather than expected, as the next line goes through the pointer.
        ASSERT_TRUE(channels[i]->outputAudioMixerGroup);
        EXPECT_EQ(channels[i]->outputAudioMixerGroup->name(), group);
    }
    // The source that was already on the object is no channel, yet it is routed as well and lands
    // in the effect group.
    ASSERT_TRUE(placed->outputAudioMixerGroup);
    EXPECT_EQ(placed->outputAudioMixerGroup->name(), "Effect");
}

// The saved levels go into the record before the service exists. They arrive between the fifth and
// the seventh frame (0.083 s and 0.117 s), and the test leaves open on which one.
TEST_F(AudioManagerTest, SavedLevelsReachTheMixerAMomentAfterCreation) {
    auto& saved = GameSettingManager::instance().settings;
    saved.BGM = -10;
    saved.Ambient = -20;
    saved.Effect = -30;
    MakeService();
    Frames(5);  // 0.083 s: the mixer still holds its own levels
    EXPECT_EQ(Level("BGM"), 0);
    EXPECT_EQ(Level("Effect"), 0);
    Frames(2);
    EXPECT_FLOAT_EQ(Level("BGM"), -10);
    EXPECT_FLOAT_EQ(Level("Ambient"), -20);
    EXPECT_FLOAT_EQ(Level("Effect"), -30);
}

// Finite values and infinities are clamped to the mixer's -80 to 20, so 500 gives 20 and minus
// infinity gives -80. NaN has no nearest bound and gives the slider's own default instead: -4 for
// the music, 0 for the effects.
TEST_F(AudioManagerTest, UnusableSavedLevelsAreKeptInRangeOrGiveTheDefault) {
    struct Case {
        float saved;
        float applied;
    };
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // Three cases fit in one pass because the sliders are independent; the last row shows that
    // both bounds and a value between them pass unchanged.
    for (auto [bgm, ambient, effect] : {std::array<Case, 3>{Case{500, 20}, Case{-1000, -80}, Case{nan, 0}},
                                        std::array<Case, 3>{Case{nan, -4}, Case{inf, 20}, Case{-inf, -80}},
                                        std::array<Case, 3>{Case{-80, -80}, Case{20, 20}, Case{-7.5f, -7.5f}}}) {
        SCOPED_TRACE(std::to_string(bgm.saved) + " " + std::to_string(ambient.saved) + " " + std::to_string(effect.saved));
        // Every row needs a service that has not applied its levels yet, so the world is rebuilt,
        // and a scene is created again before the new service is made.
        engine::Loop::ResetWorld();
        // Held by reference, so the checks at the end of the pass read the live record and not a
        // copy of what was put in.
        auto& saved = GameSettingManager::instance().settings;
        saved.BGM = bgm.saved;
        saved.Ambient = ambient.saved;
        saved.Effect = effect.saved;
        engine::World::CreateScene("Test");
        MakeService();
        Frames(7);
        EXPECT_FLOAT_EQ(Level("BGM"), bgm.applied);
        EXPECT_FLOAT_EQ(Level("Ambient"), ambient.applied);
        EXPECT_FLOAT_EQ(Level("Effect"), effect.applied);
        // The record holds what the mixer took, so the sliders and the next save see it too.
        EXPECT_FLOAT_EQ(saved.BGM, bgm.applied);
        EXPECT_FLOAT_EQ(saved.Ambient, ambient.applied);
        EXPECT_FLOAT_EQ(saved.Effect, effect.applied);
    }
}

// Takes the same route from disk: 300 comes out as 20, -1e30 as -80, and -3 lies inside the range
// and stays.
TEST_F(AudioManagerTest, LevelsFromTheSettingsFileAreKeptInTheMixersRange) {
    std::filesystem::create_directories(persistent_ / "settings");
    std::ofstream(persistent_ / "settings/gameSettings.dat")
        << R"({"BGM": 300.0, "Ambient": -3.0, "Effect": -1e30, "EnemyDeadAutoLock": true,
              "SkillButtonOffset": {"x": 0, "y": 0, "z": 0}})";
    // Must follow the writing of the file. The fixture has already reset the settings once, and
    // this second reset makes the next use of them read what was just written.
    GameSettingManager::ResetForTests();
    MakeService();
    Frames(7);
    EXPECT_FLOAT_EQ(Level("BGM"), 20);
    EXPECT_FLOAT_EQ(Level("Ambient"), -3);
    EXPECT_FLOAT_EQ(Level("Effect"), -80);
}

// The two tones differ in strength so that the mix tells them apart: 0.5 means the second alone,
// while an overlap would give 0.25 + 0.5 = 0.75.
TEST_F(AudioManagerTest, EachChannelPlaysOneSoundAndANewRequestCutsTheOldOne) {
    auto* m = MakeService();
    struct Channel {
        const char* name;
        std::function<void(const AudioManager::Clip&)> play;
        Ref<AudioSource> source;
    };
    for (Channel c : {Channel{"skill", AudioManager::playSkill, m->skillSource},
                      Channel{"item", AudioManager::playSomeItem, m->itemOnWorldSource},
                      Channel{"ui", AudioManager::playUIAudio, m->UISource}}) {
        SCOPED_TRACE(c.name);
        auto first = Tone("first", 1, 0.25f), second = Tone("second", 1, 0.5f);
        c.play(first);
        Frames(3);
        // Three frames are 0.05 s, so the first tone is under way and a later time of 0 can only
        // come from a restart.
        EXPECT_GT(c.source->time(), 0.04f);
        c.play(second);
        EXPECT_EQ(c.source->clip, second);
        EXPECT_EQ(c.source->voiceCount(), 1);
        EXPECT_EQ(c.source->time(), 0.0f);
        EXPECT_FLOAT_EQ(At(engine::audio::Mix(1), 0), 0.5f);  // only the second is heard
        c.play(second);  // the same clip restarts too
        EXPECT_EQ(c.source->time(), 0.0f);
        // Silences this channel before the next pass, whose sample would otherwise include this
        // 0.5 too.
        c.source->Stop();
    }
}

// Ties each parameterless operation to its clip field and its channel. Jump and damage share the
// hero's channel, and since no frame runs in this test, the one-second jump tone cannot have ended
// by itself before the damage sound replaces it.
TEST_F(AudioManagerTest, NamedSoundsPlayTheirClipOnTheirChannel) {
    auto* m = MakeService([](AudioManager& a) {
        a.jumpClip = Tone("jump");
        a.dashClip = Tone("dash");
        a.paperClip = Tone("paper");
        a.doorClip = Tone("door");
        a.duangClip = Tone("duang");
        a.explosionClip = Tone("explosion");
        a.damageClip = Tone("damage");
        a.bloodClip = Tone("blood");
    });
    struct Case {
        void (*play)();
        Ref<AudioSource> channel;
        const char* clip;
    };
    for (Case c : {Case{AudioManager::playJump, m->playerSource, "jump"},
                   Case{AudioManager::playDash, m->dashSource, "dash"},
                   Case{AudioManager::playPaper, m->UISource, "paper"},
                   Case{AudioManager::playOpenDoor, m->itemOnWorldSource, "door"},
                   Case{AudioManager::playDuang, m->duangSource, "duang"},
                   Case{AudioManager::playExplosion, m->explosionSource, "explosion"},
                   Case{AudioManager::playPlayerDamage, m->playerSource, "damage"},
                   Case{AudioManager::playBloodOnGround, m->bloodSource, "blood"}}) {
        SCOPED_TRACE(c.clip);
        c.play();
        // Stops here on an empty channel, because the name is read through the clip.
        ASSERT_TRUE(c.channel->clip);
        EXPECT_EQ(c.channel->clip->name(), c.clip);
        EXPECT_TRUE(c.channel->isPlaying());
    }
    // The damage sound took the hero's channel from the jump.
    EXPECT_EQ(m->playerSource->voiceCount(), 1);
}

// An empty clip is a normal state for a scene, so both ways to meet one are tried: fields that
// were never filled, and null passed straight in.
TEST_F(AudioManagerTest, ClipFieldsLeftEmptyPlayNothing) {
    auto* m = MakeService();
    for (auto play : {AudioManager::playJump, AudioManager::playDash, AudioManager::playExplosion,
                      AudioManager::playBloodOnGround})
        play();
    AudioManager::playBgm(nullptr);
    AudioManager::playAmbient(nullptr);
    AudioManager::playSomeItem(nullptr);
    AudioManager::playUIAudio(nullptr);
    // Goes over every source on the object, so a sound that strayed to a wrong channel is caught
    // too.
    for (AudioSource* s : m->gameObject()->GetComponents<AudioSource>()) EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(At(engine::audio::Mix(1), 0), 0.0f);
}

// Sameness is judged by the clip's name, not by the object: each Tone call makes a new clip, yet a
// second "theme" leaves the first running. The skip holds while the channel plays; after a stop
// the same name starts from 0.
TEST_F(AudioManagerTest, MusicAndAmbienceSkipARequestForTheClipAlreadyPlaying) {
    auto* m = MakeService();
    struct Channel {
        const char* name;
        void (*play)(const AudioManager::Clip&);
        void (*stop)();
        Ref<AudioSource> source;
    };
    for (Channel c : {Channel{"music", AudioManager::playBgm, AudioManager::stopBgm, m->bgmSource},
                      Channel{"ambience", AudioManager::playAmbient, AudioManager::stopAmbient, m->ambientSource}}) {
        SCOPED_TRACE(c.name);
        c.play(Tone("theme", 2));
        // Half a second into a two-second clip: far enough to tell going on from restarting, and
        // short of the first loop.
        Frames(30);
        float t = c.source->time();
        EXPECT_GT(t, 0.4f);
        c.play(Tone("theme", 2));  // another clip of the same name: goes on without a break
        EXPECT_FLOAT_EQ(c.source->time(), t);
        // A null request is no stop; ending the music takes the stop operation.
        c.play(nullptr);
        EXPECT_TRUE(c.source->isPlaying());
        c.stop();
        EXPECT_FALSE(c.source->isPlaying());
        c.play(Tone("theme", 2));  // stopped: starts again from the beginning
        EXPECT_EQ(c.source->time(), 0.0f);
        EXPECT_TRUE(c.source->isPlaying());
        Frames(3);
        c.play(Tone("other", 2));
        EXPECT_EQ(c.source->clip->name(), "other");
        EXPECT_EQ(c.source->time(), 0.0f);
        // 200 frames are 3.3 s, longer than the two-second clip, so a source without looping would
        // have ended.
        Frames(200);  // music and ambience loop
        EXPECT_TRUE(c.source->isPlaying());
    }
    EXPECT_EQ(AudioManager::GetAmbientClip()->name(), "other");
}

// Unlike the channels that cut off the old sound, this one drops a new request while its own sound
// runs: the time read after 6 frames (0.1 s) is unchanged by the second call.
TEST_F(AudioManagerTest, BloodWaitsForItsOwnSoundToEnd) {
    MakeService([](AudioManager& a) { a.bloodClip = Tone("blood", 0.3f); });
    auto* m = AudioManager::instance.get();
    AudioManager::playBloodOnGround();
    Frames(6);
    float t = m->bloodSource->time();
    AudioManager::playBloodOnGround();
    EXPECT_FLOAT_EQ(m->bloodSource->time(), t);
    // With the 6 frames before, 0.43 s have gone by.
    Frames(20);  // past its 0.3 s
    EXPECT_FALSE(m->bloodSource->isPlaying());
    AudioManager::playBloodOnGround();
    EXPECT_TRUE(m->bloodSource->isPlaying());
    EXPECT_EQ(m->bloodSource->time(), 0.0f);
}

// Two hits started 2 frames apart are both voices of the caller's own source and add up: 0.25 +
// 0.25 = 0.5.
TEST_F(AudioManagerTest, OneShotsOnTheCallersSourceOverlapThroughTheEffectGroup) {
    MakeService();
    auto* own = engine::World::CreateGameObject("Bat")->AddComponent<AudioSource>();
    auto hit = Tone("hit", 0.2f, 0.25f);
    AudioManager::play(own, hit);
    Frames(2);
    AudioManager::play(own, hit);
    EXPECT_EQ(own->voiceCount(), 2);
    // The source was created without a group; playing through the service is what gave it one.
    ASSERT_TRUE(own->outputAudioMixerGroup);
    EXPECT_EQ(own->outputAudioMixerGroup->name(), "Effect");
    EXPECT_FLOAT_EQ(At(engine::audio::Mix(1), 0), 0.5f);
    // -6.0206 dB is a factor of 10^(-6.0206/20) = 0.5, so the summed 0.5 becomes 0.25. This shows
    // that the one-shots really run through the group and do not just name it.
    mixer_->SetFloat("Effect", -6.0206f);
    EXPECT_NEAR(At(engine::audio::Mix(1), 0), 0.25f, 1e-4);

    AudioManager::play(nullptr, hit);
    AudioManager::play(own, nullptr);
    EXPECT_EQ(own->voiceCount(), 2);
}

// The ground is looked up by exact name. An empty name, an unknown one and "stone" in the wrong
// case all end at the default "Stone".
TEST_F(AudioManagerTest, StepSoundsFallBackToTheDefaultGround) {
    auto stone = Tone("stone"), grass0 = Tone("grass0"), grass1 = Tone("grass1");
    auto* m = MakeService([&](AudioManager& a) {
        a.defautGroundType = "Stone";
        a.runStepClips = {{"Stone", {stone}}, {"Grass", {grass0, grass1}}};
    });
    for (const char* ground : {"", "Lava", "stone"}) {
        SCOPED_TRACE(ground);
        AudioManager::playRunStep(ground);
        EXPECT_EQ(m->playerRunSource->clip, stone);
        EXPECT_TRUE(m->playerRunSource->isPlaying());
    }
    std::set<std::string> heard;
    // Collects the variants in a set, since their order is not fixed. If both were equally likely,
    // missing one in 40 steps would have a chance of 2/2^40.
    for (int i = 0; i < 40; ++i) {
        AudioManager::playRunStep("Grass");
        heard.insert(m->playerRunSource->clip->name());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"grass0", "grass1"}));

    m->defautGroundType = "Ice";  // a default without clips stays silent
    // The last grass step is still sounding, so it has to be stopped before silence can mean
    // anything.
    m->playerRunSource->Stop();
    AudioManager::playRunStep("");
    EXPECT_FALSE(m->playerRunSource->isPlaying());

    // With no step clips at all the request ends in an info line instead of a sound.
    m->runStepClips.clear();
    engine::LogCapture log;
    AudioManager::playRunStep("Grass");
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "runStepClips is null"));
}

// Game code may call these operations at any time, so they have to be harmless before a scene has
// a service and after it has lost one. The lambda bundles them to run the same calls in both
// states.
TEST_F(AudioManagerTest, WithoutAServiceTheStaticOperationsDoNothing) {
    auto* own = engine::World::CreateGameObject("Bat")->AddComponent<AudioSource>();
    auto clip = Tone("hit");
    auto everything = [&] {
        AudioManager::play(own, clip);
        // The group is a valid one, so the empty output group checked below shows that the call
        // did nothing for want of a service.
        AudioManager::bindMixer(own, Group("BGM"));
        AudioManager::playBgm(clip);
        AudioManager::stopBgm();
        AudioManager::playAmbient(clip);
        AudioManager::stopAmbient();
        AudioManager::playSkill(clip);
        AudioManager::playSomeItem(clip);
        AudioManager::playUIAudio(clip);
        AudioManager::playRunStep("Stone");
        for (auto play : {AudioManager::playJump, AudioManager::playDash, AudioManager::playPaper,
                          AudioManager::playOpenDoor, AudioManager::playDuang, AudioManager::playExplosion,
                          AudioManager::playPlayerDamage, AudioManager::playBloodOnGround})
            play();
    };
    engine::LogCapture log;
    everything();
    EXPECT_EQ(AudioManager::GetAmbientClip(), nullptr);
    EXPECT_FALSE(own->isPlaying());
    EXPECT_FALSE(own->outputAudioMixerGroup);
    // Doing nothing includes logging nothing.
    EXPECT_TRUE(log.lines().empty());

    // The same once the scene's service is gone.
    auto* m = MakeService();
    engine::Destroy(m->gameObject());
    // Destroy takes effect with the frame; after it the shared pointer reads as empty.
    Frames(1);
    ASSERT_FALSE(AudioManager::instance);
    everything();
    EXPECT_EQ(AudioManager::GetAmbientClip(), nullptr);
    EXPECT_FALSE(own->isPlaying());
    EXPECT_EQ(At(engine::audio::Mix(1), 0), 0.0f);
}

TEST_F(AudioManagerTest, ChannelsEndWithTheServicesObject) {
    auto* m = MakeService();
    // Five seconds long, so the silence three frames later comes from the destruction and not from
    // the clip's end.
    AudioManager::playBgm(Tone("theme", 5));
    Frames(2);
    engine::Destroy(m->gameObject());
    Frames(1);
    EXPECT_EQ(At(engine::audio::Mix(1), 0), 0.0f);
    auto* next = MakeService();  // a new scene's service starts with empty channels
    EXPECT_FALSE(next->bgmSource->clip);
    // The same name as before starts from 0: the check for music already playing looks at the new
    // service's channel and remembers nothing of the old one.
    AudioManager::playBgm(Tone("theme", 5));
    EXPECT_EQ(next->bgmSource->time(), 0.0f);
}

// Covers the route the other tests bypass, from field data in a scene document to a working
// service.
TEST_F(AudioManagerTest, TheServiceComesFromSceneData) {
    // The files have to exist before the document is built, because its fields name them. Each
    // holds 441 samples, 10 ms at 44100 Hz.
    for (const char* name : {"jump", "stone_0", "stone_1", "grass_0"})
        testing_support::WriteWav(data_ / "sounds" / (std::string(name) + ".wav"), 44100, 1,
                                  std::vector<std::int16_t>(441, 8192));
    // The part after # picks a group inside the mixer file, and the step clips are a map from
    // ground name to a list of files.
    engine::Json doc = engine::Json::parse(R"({"objects": [{"id": 1, "name": "AudioManager", "components": [
        {"type": "AudioManager", "fields": {
          "mixerBGM": "audio/mixer.json#BGM", "mixerAmbient": "audio/mixer.json#Ambient",
          "mixerEffect": "audio/mixer.json#Effect", "defautGroundType": "Stone",
          "runStepClips": {"Stone": ["sounds/stone_0.wav", "sounds/stone_1.wav"], "Grass": ["sounds/grass_0.wav"]},
          "jumpClip": "sounds/jump.wav"}}]}]})");
    ASSERT_EQ(engine::BuildSceneContents(scene_, doc, "scenes/Audio.json"), 0);
    AudioManager* m = AudioManager::instance.get();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->runStepClips.size(), 2u);
    EXPECT_EQ(m->runStepClips["Stone"].size(), 2u);
    EXPECT_EQ(m->runStepClips["Grass"][0]->name(), "grass_0");
    // The very mixer object the fixture loaded, not a second copy, so levels set on one are seen
    // by the other.
    EXPECT_EQ(m->mixerEffect->audioMixer(), mixer_.get());
    EXPECT_EQ(m->bgmSource->outputAudioMixerGroup->name(), "BGM");
    AudioManager::playJump();
    EXPECT_EQ(m->playerSource->clip->name(), "jump");
    EXPECT_TRUE(m->playerSource->isPlaying());
}

TEST_F(AudioManagerTest, InterfaceOpenSoundPlaysTheServicesOpenClipAndIsSilentWithoutAService) {
    UIOpenSound::Play();  // no service: nothing happens
    AudioManager* m = MakeService([](AudioManager& a) { a.openUI = Tone("open"); });
    UIOpenSound::Play();
    // Checks that the channel still exists before it is asked whether it plays.
    ASSERT_TRUE(m->UISource);
    EXPECT_TRUE(m->UISource->isPlaying());
}

// A request with an empty clip (a clip field the scene left empty, such as the form switch's)
// cuts off nothing: the sound on that channel plays on.
TEST_F(AudioManagerTest, AnEmptyClipCutsNothingOff) {
    auto* m = MakeService();
    struct Channel {
        const char* name;
        std::function<void(const AudioManager::Clip&)> play;
        Ref<AudioSource> source;
    };
    for (Channel c : {Channel{"skill", AudioManager::playSkill, m->skillSource},
                      Channel{"item", AudioManager::playSomeItem, m->itemOnWorldSource},
                      Channel{"ui", AudioManager::playUIAudio, m->UISource}}) {
        SCOPED_TRACE(c.name);
        auto skill = Tone("skill", 1, 0.25f);
        c.play(skill);
        Frames(3);
        // The position is noted before the empty request; finding the same one afterwards rules
        // out a quiet restart of the same clip.
        const float at = c.source->time();
        c.play(nullptr);
        EXPECT_EQ(c.source->clip, skill);
        EXPECT_TRUE(c.source->isPlaying());
        EXPECT_FLOAT_EQ(c.source->time(), at);
        EXPECT_FLOAT_EQ(At(engine::audio::Mix(1), 0), 0.25f);
        // Leaves the next pass a silent mix, so that its 0.25 is its own tone.
        c.source->Stop();
    }
    // The form switch with no switch clip leaves the skill sound under it alone.
    AudioManager::playSkill(Tone("cast", 1, 0.25f));
    // This service was made without an edit, so its switch clip is empty and the call is a null
    // request.
    AudioManager::playSkill(m->switchImitate);
    EXPECT_TRUE(m->skillSource->isPlaying());
}
