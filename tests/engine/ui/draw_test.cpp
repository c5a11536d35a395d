/*
 * Draws the interface at 960 by 540 pixels and reads pixels back to check where images, masks,
 * texts and world labels land. Canvas positions count from the centre with y upward and two units
 * to a pixel, so canvas (x, y) is pixel (480 + x / 2, 270 - y / 2). World labels are placed
 * relative to the camera at 54 pixels per unit. A test builds its objects, runs a frame so that
 * they are drawn, and then samples with At or LitPixels.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/world_text.h"
#include "support/ui_builders.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::ui;
using namespace testing_support;

namespace {
// Channels run from 0 to 255 and are kept as int, so sums and differences of them do not wrap.
struct Pixel {
    int r, g, b;
};
}  // namespace

class InterfaceDrawTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(render::Init({true, 960, 540, "test"}));
        canvas_ = MakeCanvas();
    }
    // The world goes first, then the cached text, then the renderer. SDL frees a renderer's
    // textures together with it, so the cache must not be cleared after the shutdown.
    void TearDown() override {
        WorldTest::TearDown();
        Fonts::ClearCache();  // while its renderer still lives
        render::Shutdown();
    }
    // x from the left, y from the top, as on screen.
    Pixel At(int x, int y) {
        Uint32 p = 0;
        SDL_Rect r{x, y, 1, 1};
        // ARGB8888 packs the pixel into one 32-bit value: red in bits 16 to 23, green in 8 to 15,
        // blue in the lowest eight. The last argument is the length of a row in bytes, 4 for a
        // single pixel.
        SDL_RenderReadPixels(render::Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }
    // Counts pixels whose channels add up to more than 150 out of 765, which leaves out the
    // background and the faintest edges of glyphs. x1 and y1 are exclusive.
    int LitPixels(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Pixel p = At(x, y);
                n += p.r + p.g + p.b > 150;
            }
        return n;
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(InterfaceDrawTest, ImagesDrawInTheirRectanglesWithGroupAlpha) {
    MakeImage(canvas_, "Red", {-400, 0}, {200, 200}, {1, 0, 0, 1});
    auto* faded = MakeImage(canvas_, "Faded", {400, 0}, {200, 200}, {0, 0, 1, 1});
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* fill = MakeImage(canvas_, "Fill", {0, -300}, {400, 100}, {0, 1, 0, 1});
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.5f;
    Frames(1);
    Pixel red = At(280, 270);  // canvas (-400, 0)
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    // Half alpha leaves about half of 255.
    Pixel blue = At(680, 270);
    EXPECT_NEAR(blue.b, 128, 2);
    EXPECT_EQ(At(380, 270).r, 0) << "outside the rectangles: the clear colour";
    // The fill is centred on pixel (480, 420) and is 200 pixels wide, from 380 to 580. Half filled
    // it ends at 480, so 400 is inside and 560 is not.
    EXPECT_EQ(At(400, 420).g, 255) << "left half of the fill";
    EXPECT_EQ(At(560, 420).g, 0) << "right half stays empty";
}

TEST_F(InterfaceDrawTest, MasksClipTheirChildren) {
    GameObject* view = MakeRect(canvas_, "View", {0, 0}, {200, 200});
    view->AddComponent<RectMask2D>();
    // The image would cover pixels 280 to 680 across, the view just 430 to 530. The sample at 600
    // is therefore dark because of the mask and not because the image ends there.
    MakeImage(view, "Wide", {0, 0}, {800, 100}, {1, 1, 1, 1});
    Frames(1);
    EXPECT_EQ(At(480, 270).r, 255);
    EXPECT_EQ(At(480 + 120, 270).r, 0) << "cut at the mask's edge";
}

TEST_F(InterfaceDrawTest, TextShowsEveryScriptAndIsRenderedOnce) {
    struct Case {
        const char* text;
        float y;
    };
    const Case cases[] = {{"设置与暂停", 300}, {"Настройки", 100}, {"Settings", -100}, {"日本語 한국어", -300}};
    for (const Case& c : cases) {
        auto* t = MakeRect(canvas_, c.text, {0, c.y}, {800, 120})->AddComponent<Text>();
        t->text = c.text;
        t->fontSize = 64;
        t->alignment = TextAnchor::MiddleCenter;
    }
    Frames(1);
    for (const Case& c : cases) {
        // A label is 120 units high, 60 pixels, and its top edge lies 60 units above its centre.
        // For y = 300 the strip runs from 270 - 180 = 90 down to 150.
        int top = static_cast<int>(270 - (c.y + 60) / 2);
        EXPECT_GT(LitPixels(280, top, 680, top + 60), 150) << c.text;
    }
    // Four different texts make four entries. A count that rose over the next five frames would
    // mean that unchanged labels are rendered again.
    int cached = Fonts::cachedCount();
    EXPECT_EQ(cached, 4);
    Frames(5);
    EXPECT_EQ(Fonts::cachedCount(), cached) << "unchanged labels reuse their texture";
}

TEST_F(InterfaceDrawTest, WorldTextStandsAtItsObjectsPlace) {
    GameObject* cam = World::CreateGameObject("Main Camera");
    cam->setTag("MainCamera");
    GameObject* o = World::CreateGameObject("Label");
    o->setPosition({2, 0, 0});  // 2 units right of the camera: 108 pixels at 54 pixels per unit
    auto* t = o->AddComponent<WorldText>();
    t->text = "HP";
    t->size = 1;
    Frames(1);
    // The window is 60 by 54 pixels around (588, 270). The strip just left of the screen's centre
    // has to stay empty, which shows that the label was moved there and not drawn at the centre as
    // well.
    EXPECT_GT(LitPixels(480 + 108 - 30, 270 - 27, 480 + 108 + 30, 270 + 27), 40);
    EXPECT_EQ(LitPixels(480 - 60, 270 - 27, 480, 270 + 27), 0);
}

TEST_F(InterfaceDrawTest, RadialFillCoversItsShareClockwiseFromTheBottom) {
    auto* plain = MakeImage(canvas_, "Plain", {-300, 0}, {200, 200}, {1, 1, 1, 1});
    plain->type = ImageType::Filled;
    plain->fillMethod = FillMethod::Radial360;
    plain->fillAmount = 0.25f;
    auto texture = std::make_shared<Texture>(8, 8);
    texture->Fill({0, 1, 0, 1});
    // The same kind of fill, now with a sprite. Clockwise from six o'clock, three quarters cover
    // lower left, upper left and upper right. Samples 25 pixels off on both axes sit in the middle
    // of a quadrant, away from the edges of the fill.
    auto* textured = MakeImage(canvas_, "Textured", {300, 0}, {200, 200});
    textured->sprite = Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 16);
    textured->type = ImageType::Filled;
    textured->fillMethod = FillMethod::Radial360;
    textured->fillAmount = 0.75f;
    Frames(1);
    EXPECT_EQ(At(630 + 25, 270 - 25).g, 255) << "three quarters: upper right too";
    EXPECT_EQ(At(630 + 25, 270 + 25).g, 0) << "the last quarter stays empty";
    // Centre (330, 270), 50 pixels each way: a quarter from six o'clock towards nine.
    EXPECT_EQ(At(330 - 25, 270 + 25).r, 255) << "lower left";
    EXPECT_EQ(At(330 + 25, 270 + 25).r, 0) << "lower right";
    EXPECT_EQ(At(330 - 25, 270 - 25).r, 0) << "upper left";
}

TEST_F(InterfaceDrawTest, ImagesDrawThroughTheirMaterialAndWorldTextFollowsTheCamera) {
    auto texture = std::make_shared<Texture>(4, 4);
    texture->Fill({1, 0, 0, 1});
    auto* image = MakeImage(canvas_, "Grey", {0, 0}, {200, 200});
    image->sprite = Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 16);
    image->material = std::make_shared<Material>(MaterialKind::Greyscale);
    GameObject* camObject = World::CreateGameObject("Main Camera");
    camObject->setTag("MainCamera");
    camObject->setPosition({1, 0, -10});
    camObject->AddComponent<Camera>();
    GameObject* o = World::CreateGameObject("Label");
    o->setPosition({-3, 0, 0});  // 4 units left of the camera: 216 pixels
    auto* t = o->AddComponent<WorldText>();
    t->text = "HP";
    t->size = 1;
    Frames(1);
    // The canvas does not move with the camera, so the image is still at the screen's centre
    // although the camera stands at x = 1. Equal channels mean grey, and the lower bound rules out
    // a black pixel where nothing was drawn.
    Pixel p = At(480, 270);
    EXPECT_NEAR(p.r, p.g, 2) << "the greyscale material took the red out";
    EXPECT_GT(p.r, 20);
    // The label is at -3 - 1 = -4 units from the camera, pixel 480 - 216 = 264. Measured from the
    // world's origin it would be centred on 318, past the window's right edge at 294.
    EXPECT_GT(LitPixels(480 - 216 - 30, 270 - 27, 480 - 216 + 30, 270 + 27), 40);
}
