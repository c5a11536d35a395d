// The shipped scenes as a player meets them: the screen image the charge zoom and the catch's
// greyscale work on, the sounds of the form switch and of the effects, and a mix that never clips.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/lifecycle.h"
#include "engine/input/monkey.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/camera/camera_bind_rt.h"
#include "game/presentation/effects/effect.h"
#include "game/presentation/effects/effect_manager.h"
#include "game/presentation/ui/ui_manager.h"
#include "support/world_fixture.h"

using namespace engine;
using GameData::Persistent::PersistManager;

class ShippedPresentationTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        PersistManager::ResetForTests();
        GameSettingManager::ResetForTests();
        ASSERT_TRUE(render::Init({true, 960, 540, "test"}));
    }
    void TearDown() override {
        input::Monkey::Stop();
        MsgFramework::MsgCore<float>::ClearForTests();
        UIManager::ResetForTests();
        PersistManager::ResetForTests();
        GameSettingManager::ResetForTests();
        Time::setTimeScale(1);
        WorldTest::TearDown();
        render::Shutdown();
    }
    // Counts screen pixels, on a grid, that are clearly coloured (not grey).
    static int ColouredPixels() {
        int coloured = 0;
        for (int y = 3; y < 540; y += 6)
            for (int x = 3; x < 960; x += 6) {
                render::Rgba p = render::ReadScreenPixel(x, y);
                int lo = std::min({p.r, p.g, p.b}), hi = std::max({p.r, p.g, p.b});
                if (hi - lo > 12) ++coloured;
            }
        return coloured;
    }
};

// Every scene with a hero shows its camera's picture through the full-screen image that the effect
// service zooms while the hero channels and turns grey while the catcher is out; its audio service
// has every clip, the form switch's and the dissolve's among them.
TEST_F(ShippedPresentationTest, EveryHeroSceneHasItsScreenImageAndEveryClip) {
    for (const char* name : {"Home", "Arena", "Level1", "Level2", "Level3"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        ASSERT_NE(SceneManager::LoadSceneNow(name), nullptr);
        Frames(60);  // a level builds itself
        // Only the world's picture is looked at: the interface over it (HUD, cover) goes.
        AudioManager* audio = AudioManager::instance.get();
        ASSERT_NE(audio, nullptr);
        for (const auto* clip : {&audio->jumpClip, &audio->dashClip, &audio->duangClip, &audio->damageClip,
                                 &audio->bloodClip, &audio->switchImitate, &audio->openUI, &audio->paperClip,
                                 &audio->doorClip, &audio->explosionClip, &audio->transfer, &audio->transferInvert})
            EXPECT_TRUE(*clip) << "an empty clip slot";
        EffectManager* effects = EffectManager::instance.get();
        ASSERT_NE(effects, nullptr);
        auto* screen = dynamic_cast<ui::RawImage*>(effects->SRtarget.get());
        ASSERT_NE(screen, nullptr) << "no SRtarget";
        // A level's display is switched on by the level select once the level is built.
        CameraBindRT* display = GameObject::FindObjectOfType<CameraBindRT>(true);
        ASSERT_NE(display, nullptr);
        if (std::string(name).starts_with("Level")) display->Show();
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->targetTexture, nullptr);
        EXPECT_EQ(screen->renderTexture, camera->targetTexture);
        EXPECT_TRUE(screen->isActiveAndEnabled());
        GameObject* canvas = screen->gameObject()->parent();
        ASSERT_NE(canvas, nullptr);
        for (const auto& child : canvas->children())
            if (child.get() != screen->gameObject()) child->AddComponent<ui::CanvasGroup>()->alpha = 0;
        Frames(2);
        EXPECT_EQ(camera->targetTexture->width(), 960);
        EXPECT_GT(camera->targetTexture->drawCount(), 0);
        EXPECT_GT(ColouredPixels(), 40) << "the game's picture is not on the screen";

        effects->ZoomInStart(0);
        Frames(40);
        EXPECT_FLOAT_EQ(screen->gameObject()->localScale().x, effects->zoomInMaxScale);
        effects->ZoomInEnd(0);
        Frames(40);
        EXPECT_FLOAT_EQ(screen->gameObject()->localScale().x, 1);

        effects->ShowSREffect(Material::Load("materials/Greyscale.json"));
        Frames(1);
        EXPECT_LT(ColouredPixels(), 4) << "the catch's greyscale does not show";
        effects->ClearSREffect();
        for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

// The effects a player expects to hear sound when they show: the hit spark, a spawn's dust, the
// level-up glow and the arrival flash.
TEST_F(ShippedPresentationTest, TheEffectsAPlayerExpectsToHearPlayTheirSound) {
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    Frames(60);  // the effect templates load
    EffectManager* effects = EffectManager::instance.get();
    ASSERT_NE(effects, nullptr);
    for (EffectEnum kind : {EffectEnum::SparkEffect, EffectEnum::DustEffect, EffectEnum::LvlUpEffect,
                            EffectEnum::TeleportFinishEffect}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Ref<Effect> shown(effects->ShowEffect(kind, {2, 2, 0}));
        ASSERT_TRUE(shown);
        ASSERT_TRUE(shown->audioClip) << "a silent effect";
        // The sound ends within the effect's life, which ends its source.
        EXPECT_LE(shown->audioClip->length(), shown->maxAliveSeconds);
        audio::AudioCapture capture;
        Frames(2);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->audioSource->isPlaying());
        float peak = 0;
        for (float s : capture.samples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.01f);
    }
}

// Over a long fight in the Arena, with the music and every other slider at the defaults and at
// their tops, no sample leaves the mix at full scale; at the tops the sum would have clipped.
TEST_F(ShippedPresentationTest, TheMixNeverClipsAtAnySliderSetting) {
    const char* framesText = std::getenv("MIMIC_CLIP_RUN_FRAMES");  // a longer run for measuring
    const int frames = framesText ? std::atoi(framesText) : 60 * 30;
    struct Case {
        const char* name;
        float bgm, ambient, effect;
        bool clipsWithoutTheLimiter;
    };
    const GameSettings defaults;
    for (Case c : {Case{"defaults", defaults.BGM, defaults.Ambient, defaults.Effect, false},
                   Case{"sliders at the top", 10, 10, 10, true}}) {
        SCOPED_TRACE(c.name);
        Loop::ResetWorld();
        GameSettingManager::ResetForTests();
        GameSettings& s = GameSettingManager::instance().settings;
        s.BGM = c.bgm;
        s.Ambient = c.ambient;
        s.Effect = c.effect;
        ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
        input::Monkey::Start(7, {960, 540});
        Frames(frames);
        input::Monkey::Stop();
        const audio::LimiterStats& st = audio::HeadlessMasterStats();
        ASSERT_GE(st.samples, 2ull * 735 * static_cast<unsigned>(frames - 1));
        EXPECT_EQ(st.fullScaleOut, 0u);
        EXPECT_LE(st.peakOut, audio::MasterLimiter::kCeiling);
        if (c.clipsWithoutTheLimiter) {
            EXPECT_GT(st.fullScaleIn, 0u);
        }
        std::printf("[ mix ] %s, %d frames: %llu of %llu samples at full scale before the limiter, %llu after; "
                    "peak %.3f before, %.3f after\n",
                    c.name, frames, static_cast<unsigned long long>(st.fullScaleIn),
                    static_cast<unsigned long long>(st.samples), static_cast<unsigned long long>(st.fullScaleOut),
                    st.peakIn, st.peakOut);
    }
}
