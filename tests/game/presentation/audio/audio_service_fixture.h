#pragma once
// A world with the game's mixer, fresh settings and an audio service built the way a scene builds
// it: fields first, then activation.
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio_mix.h"
#include "engine/audio/audio_mixer.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/presentation/audio/audio_manager.h"
#include "support/audio_clips.h"
#include "support/world_fixture.h"

namespace testing_support {

class AudioServiceTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameSettingManager::ResetForTests();
        WriteData("audio/mixer.json", R"({"range": [-80, 20], "groups": [
          {"name": "Master"},
          {"name": "BGM", "parent": "Master", "exposed": "BGM"},
          {"name": "Ambient", "parent": "Master", "exposed": "Ambient"},
          {"name": "Effect", "parent": "Master", "exposed": "Effect"}]})");
        mixer_ = engine::AssetStore::Load<engine::AudioMixer>("audio/mixer.json");
    }
    void TearDown() override {
        WorldTest::TearDown();
        GameSettingManager::ResetForTests();
    }

    std::shared_ptr<engine::AudioMixerGroup> Group(const char* name) { return engine::AudioMixer::Group(mixer_, name); }
    float Level(const char* parameter) {
        float db = 1234;
        EXPECT_TRUE(mixer_->GetFloat(parameter, db)) << parameter;
        return db;
    }

    // A service on its own object; edit lets a test set fields before the service is created.
    AudioManager* MakeService(const std::function<void(AudioManager&)>& edit = {}) {
        engine::GameObject* o = engine::World::CreateGameObject("AudioManager");
        o->SetActive(false);
        auto* m = o->AddComponent<AudioManager>();
        m->mixerBGM = Group("BGM");
        m->mixerAmbient = Group("Ambient");
        m->mixerEffect = Group("Effect");
        if (edit) edit(*m);
        o->SetActive(true);
        return m;
    }

    static std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds = 1, float value = 0.5f) {
        return ConstantClip(name, static_cast<int>(seconds * 44100), value);
    }

    std::shared_ptr<engine::AudioMixer> mixer_;
};

}  // namespace testing_support
