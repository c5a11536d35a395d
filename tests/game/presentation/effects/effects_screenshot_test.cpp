/*
 * Renders a damage number and a speech bubble from the real templates over a slime and checks the
 * picture by counting coloured pixels. The fixture swaps the render backend for a headless one of
 * fixed size, and the test builds camera, slime and both managers by hand before running frames
 * and reading the screen. Counting colours instead of comparing images leaves room for small
 * changes in position or shape.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/render/draw.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/effects/effect_manager.h"
#include "game/story/bubble_dialog_manager.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {
class EffectsPictureTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        // Stops any running backend first, so Init starts afresh with the size that the pixel loop
        // relies on.
        render::Shutdown();
        render::BackendOptions o;
        o.headless = true;
        o.width = 960;
        o.height = 540;
        ASSERT_TRUE(render::Init(o));
    }
    void TearDown() override {
        // The world goes first, and cached materials are dropped while the backend still exists.
        WorldTest::TearDown();
        render::ClearMaterialCache();
        render::Shutdown();
    }
};

// Red must be more than three times green and blue: (200, 40, 40) passes, (200, 80, 80) does not.
bool Reddish(render::Rgba p) { return p.r > 90 && p.r > 3 * p.g && p.r > 3 * p.b; }
bool Paper(render::Rgba p) { return p.r > 230 && p.g > 230 && p.b > 220; }
}  // namespace

// The shipped damage-number and bubble templates over a slime: a red critical number and a line of
// text in a bubble are on the picture.
TEST_F(EffectsPictureTest, CriticalNumberAndBubbleOverASlime) {
    LogCapture log;
    GameObject* camera = World::CreateGameObject("Main Camera");
    camera->setTag("MainCamera");
    camera->setPosition(Vec3{0, 0.8f, -10});
    camera->AddComponent<Camera>()->orthographicSize = 2.0f;
    GameObject* slime = World::CreateGameObject("Slime");
    slime->AddComponent<SpriteRenderer>()->sprite = AssetStore::Load<Sprite>("sprites/slime.json#slime_idle_0");

    auto* effects = World::CreateGameObject("EffectManager")->AddComponent<EffectManager>();
    effects->damagePopPrefab = AssetStore::Load<Template>("templates/DamagePop.json");
    auto* bubbles = World::CreateGameObject("BubbleDialogManager")->AddComponent<BubbleDialogManager>();
    bubbles->dialogPrefab = AssetStore::Load<Template>("templates/Bubble.json");

    // One frame lets the new components start before they are called.
    Frames(1);
    ASSERT_NE(effects->CreateDamagePopText(Vec3{0.4f, 0.1f, 0}, 120, PopupTextType::CriticalHit), nullptr);
    ASSERT_NE(bubbles->createDialog("So tired...", Vec3{0, 0.6f, 0}, slime), nullptr);
    // A third of a second: the number fades out over 1 s, so it is still clearly visible.
    Frames(20);

    auto dir = testing_support::ScratchDir("shot");
    std::string png = (dir / "effects.png").string();
    ASSERT_TRUE(render::SaveScreenshot(png));
    int red = 0, paper = 0;
    // Samples every second pixel both ways, so each hit stands for about four pixels.
    for (int y = 0; y < 540; y += 2)
        for (int x = 0; x < 960; x += 2) {
            red += Reddish(render::ReadScreenPixel(x, y));
            paper += Paper(render::ReadScreenPixel(x, y));
        }
    EXPECT_GT(red, 40) << "the red critical number in " << png;
    EXPECT_GT(paper, 400) << "the bubble's body in " << png;
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}
