#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/reflect/registry.h"
#include "game/presentation/audio/audio_mixer_controller.h"
#include "tests/game/presentation/audio/audio_service_fixture.h"

namespace {
// Stands in for the interface slider: setting a new value fires its change event.
class AudioTestSlider : public engine::Component {
public:
    float value() const { return value_; }
    void setValue(float v) {
        // Setting the value it already has fires no event, so a callback that writes the same
        // value back to the slider cannot loop.
        if (v == value_) return;
        value_ = v;
        if (onValueChanged) onValueChanged(v);
    }
    std::function<void(float)> onValueChanged;

private:
    float value_ = 0;
};
MIMIC_REGISTER(AudioTestSlider) { type.property("value", &AudioTestSlider::value, &AudioTestSlider::setValue); }
}  // namespace

class AudioMixerControllerTest : public testing_support::AudioServiceTest {
protected:
    void SetUp() override {
        AudioServiceTest::SetUp();
        engine::GameObject* panel = engine::World::CreateGameObject("SettingsPanel");
        // Stays inactive until Open, so that the controller sees the mixer, the sliders and the
        // test's saved levels when it wakes.
        panel->SetActive(false);
        controller_ = panel->AddComponent<AudioMixerController>();
        controller_->mixer = mixer_;
        AudioMixerController* c = controller_;
        bgm_ = Slider(panel, "Bgm", [c](float v) { c->setBGM(v); });
        ambient_ = Slider(panel, "Ambient", [c](float v) { c->setAmbient(v); });
        // This slider reaches its setter by name through reflection, while the other two call
        // theirs directly, so both routes are covered.
        effect_ = Slider(panel, "Effect", [c](float v) { engine::CallMethodByName(c, "setEffect", engine::Arg::Float(v)); });
        controller_->sliderBgm = bgm_;
        controller_->sliderAmbient = ambient_;
        controller_->sliderEffect = effect_;
    }
    AudioTestSlider* Slider(engine::GameObject* panel, const char* name, std::function<void(float)> changed) {
        auto* s = engine::World::CreateGameObject(name, panel)->AddComponent<AudioTestSlider>();
        s->onValueChanged = std::move(changed);
        return s;
    }
    void Open() { controller_->gameObject()->SetActive(true); }

    AudioMixerController* controller_ = nullptr;
    AudioTestSlider *bgm_ = nullptr, *ambient_ = nullptr, *effect_ = nullptr;
};

TEST_F(AudioMixerControllerTest, OpeningShowsTheSavedLevelsAndTheMixerFollows) {
    auto& saved = GameSettingManager::instance().settings;
    saved.BGM = -12;
    saved.Ambient = -6;
    saved.Effect = 3;
    Open();
    EXPECT_FLOAT_EQ(bgm_->value(), -12);
    EXPECT_FLOAT_EQ(ambient_->value(), -6);
    EXPECT_FLOAT_EQ(effect_->value(), 3);
    EXPECT_FLOAT_EQ(Level("BGM"), -12);
    EXPECT_FLOAT_EQ(Level("Ambient"), -6);
    EXPECT_FLOAT_EQ(Level("Effect"), 3);

    bgm_->setValue(-30);
    effect_->setValue(-1);
    EXPECT_FLOAT_EQ(Level("BGM"), -30);
    EXPECT_FLOAT_EQ(saved.BGM, -30);
    EXPECT_FLOAT_EQ(Level("Effect"), -1);
    EXPECT_FLOAT_EQ(saved.Effect, -1);
    // Moving a slider changes the settings in memory but does not write the file.
    EXPECT_FALSE(std::filesystem::exists(persistent_ / "settings/gameSettings.dat"));  // the panel's closing saves
}

TEST_F(AudioMixerControllerTest, UnusableLevelsNeverReachTheMixerOrTheSettings) {
    auto& saved = GameSettingManager::instance().settings;
    saved.BGM = std::nanf("");
    saved.Ambient = 99;
    saved.Effect = -500;
    Open();
    // NaN gives the default -4, while 99 and -500 are clamped to 20 and -80. The corrected values
    // are also written back to the settings.
    EXPECT_FLOAT_EQ(bgm_->value(), -4);  // the default
    EXPECT_FLOAT_EQ(ambient_->value(), 20);
    EXPECT_FLOAT_EQ(effect_->value(), -80);
    EXPECT_FLOAT_EQ(saved.BGM, -4);
    EXPECT_FLOAT_EQ(saved.Ambient, 20);
    EXPECT_FLOAT_EQ(saved.Effect, -80);

    // NaN is refused and the earlier 20 stays. The 250 below is clamped instead, which also gives
    // 20.
    controller_->setAmbient(std::nanf(""));
    EXPECT_FLOAT_EQ(Level("Ambient"), 20);
    EXPECT_FLOAT_EQ(saved.Ambient, 20);
    controller_->setAmbient(250);
    EXPECT_FLOAT_EQ(Level("Ambient"), 20);
    EXPECT_FLOAT_EQ(saved.Ambient, 20);
}
