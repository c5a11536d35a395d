#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "support/render_fixture.h"
#include "support/screenshot_run.h"

using namespace engine;

TEST(ScreenSize, AWindowOpensAtTheLargestWholeMultipleThatFitsTheDesktop) {
    struct Case {
        int usableW, usableH, w, h;
    };
    for (Case c : {Case{1920, 1040, 1280, 720}, Case{2560, 1400, 1920, 1080}, Case{1366, 728, 1280, 720},
                   Case{3840, 2120, 3200, 1800}, Case{800, 560, 640, 360}, Case{480, 400, 480, 270}}) {
        int w = 0, h = 0;
        render::FitToDesktop(c.usableW, c.usableH, w, h);
        EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
    }
}

// A size asked for opens as asked when it fits the whole desktop (the usable area, less a title
// bar, only decides the size picked when none is asked); one that does not fit falls back.
TEST(ScreenSize, AnAskedSizeThatFitsTheDesktopIsGivenAsAsked) {
    struct Case {
        int askedW, askedH, desktopW, desktopH, usableW, usableH, w, h;
        bool fits;
    };
    for (Case c : {Case{1920, 1080, 1920, 1080, 1920, 1040, 1920, 1080, true},
                   Case{1280, 720, 1920, 1080, 1920, 1040, 1280, 720, true},
                   Case{2560, 1080, 2560, 1080, 2560, 1032, 2560, 1080, true},
                   Case{1921, 1080, 1920, 1080, 1920, 1040, 1280, 720, false},
                   Case{1920, 1200, 1920, 1080, 1920, 1040, 1280, 720, false},
                   Case{0, 0, 1920, 1080, 1920, 1040, 1280, 720, true}}) {
        int w = 0, h = 0;
        bool fits = render::ChooseWindowSize(c.askedW, c.askedH, c.desktopW, c.desktopH, c.usableW, c.usableH, w, h);
        EXPECT_EQ(fits, c.fits) << c.askedW << "x" << c.askedH;
        EXPECT_EQ(w, c.w) << c.askedW << "x" << c.askedH;
        EXPECT_EQ(h, c.h) << c.askedW << "x" << c.askedH;
    }
}

class PixelArtCameraTest : public testing_support::RenderTest {};

// The view's scale snaps to whole multiples of the art's texels once the screen has room for one
// pixel per texel; below that it stays as the orthographic size says.
TEST_F(PixelArtCameraTest, ScaleIsAWholeMultipleOfTheTexelsWhereItCanBe) {
    struct Case {
        int screenH;
        float ortho, texels, ppu;
    };
    for (Case c : {Case{540, 5.625f, 16, 48}, Case{700, 5.625f, 16, 64}, Case{1080, 5.625f, 16, 96},
                   Case{1080, 34, 16, 1080 / 68.0f}, Case{700, 5.625f, 0, 700 / 11.25f}}) {
        render::Shutdown();
        render::BackendOptions o;
        o.width = c.screenH * 16 / 9;
        o.height = c.screenH;
        ASSERT_TRUE(render::Init(o));
        auto* cam = World::CreateGameObject("Camera")->AddComponent<Camera>();
        cam->orthographicSize = c.ortho;
        cam->pixelArtTexelsPerUnit = c.texels;
        cam->gameObject()->setPosition({0.3f, -0.7f, -10});
        WorldView v = cam->View();
        EXPECT_FLOAT_EQ(v.pixelsPerUnit, c.ppu) << c.screenH << " / " << c.ortho;
        if (c.texels > 0 && c.ppu >= c.texels) {
            EXPECT_FLOAT_EQ(v.centre.x * v.pixelsPerUnit, std::round(v.centre.x * v.pixelsPerUnit));
            EXPECT_FLOAT_EQ(v.centre.y * v.pixelsPerUnit, std::round(v.centre.y * v.pixelsPerUnit));
        }
    }
}

// Text is rasterised at the size it is shown: a 1920x1080 frame has glyph edges finer than any
// 2x2 block, which a 960x540 frame scaled up cannot have.
TEST(ScreenSize, AFullHdScreenshotHasTextDrawnAtItsOwnSize) {
    auto shot = testing_support::RunAndShoot("UIDemo", 30, "--size 1920x1080");
    ASSERT_EQ(shot.exitCode, 0) << shot.log;
    ASSERT_TRUE(shot.loaded);
    EXPECT_EQ(shot.width, 1920);
    EXPECT_EQ(shot.height, 1080);
    SDL_Surface* raw = IMG_Load(shot.png.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    auto px = [&](int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; };
    // The panel's title line, where only text and its flat background are.
    int mixed = 0;
    for (int y = 215; y < 285; y += 2)
        for (int x = 660; x < 1270; x += 2)
            if (px(x, y) != px(x + 1, y) || px(x, y) != px(x, y + 1) || px(x, y) != px(x + 1, y + 1)) ++mixed;
    SDL_FreeSurface(s);
    EXPECT_GT(mixed, 200) << "the title's glyph edges look scaled up from a smaller picture";
}
