/*
 * Checks the demo's pause menu in two ways. The first test runs the demo through RunAndShoot and
 * judges the saved picture by sampling pixels at fixed places, which ties it to the 960 by 540
 * layout. The second loads the same scene into the test's own world and steers it through the
 * event system, following the selection, the stack of panels and the time scale.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/screenshot_run.h"
#include "support/world_fixture.h"

namespace {
struct Rgb {
    int r, g, b;
};
// Works only on surfaces with 32-bit pixels, hence the conversion in the test. Pitch is the row
// length in bytes, padding included, so a quarter of it is the row stride in pixels. Coordinates
// are not checked and must lie inside the surface.
Rgb At(SDL_Surface* s, int x, int y) {
    Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r, g, b};
}
}  // namespace

// The interface demo: the pause menu over a paused game, driven by its input script (a click on
// the auto re-target toggle, up to the effects slider and a step right, up the column to the
// language, left to Resume and down to Save; then the mouse over Resume).
TEST(UIDemoScene, ScreenshotShowsThePanelDrivenByKeysAndMouse) {
    auto run = testing_support::RunAndShoot("UIDemo", 30);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    SDL_Surface* loaded = IMG_Load(run.png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The conversion returns a new surface, so the loaded one can be freed at once; the copy is
    // freed at the end.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 960);
    EXPECT_EQ(s->h, 540);

    Rgb save = At(s, 350, 230);
    EXPECT_GT(save.r, save.b + 30) << "Save carries the selection's gold tint";
    Rgb cont = At(s, 350, 180);
    EXPECT_GT(cont.b, cont.r + 30) << "Resume is under the mouse";
    // Both counts work on areas instead of single points, so small shifts in edges or glyphs do
    // not matter: under 3 green pixels of 32 * 32 = 1024 for the toggle, over 200 bright ones of
    // 300 * 40 = 12000 for the title.
    int green = 0, lit = 0;
    for (int y = 346; y < 378; ++y)
        for (int x = 719; x < 751; ++x) {
            Rgb p = At(s, x, y);
            green += p.g > p.r + 60;
        }
    EXPECT_LT(green, 3) << "the toggle showed the saved auto re-target (on) and the click turned it off";
    for (int y = 105; y < 145; ++y)
        for (int x = 330; x < 630; ++x) {
            Rgb p = At(s, x, y);
            lit += p.r > 200 && p.g > 180;
        }
    EXPECT_GT(lit, 200) << "the title is written";
    Rgb dimmed = At(s, 100, 500);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 120) << "the paused game lies under the panel's dim backdrop";
    SDL_FreeSurface(s);
}

#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "game/framework/Localization/language_manager.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/presentation/ui/ui_notice.h"

// The UI and language managers are single instances that outlive a test, so both are reset before
// and after; otherwise open panels or a chosen language would reach the next test. The notice text
// check relies on starting in the default language.
class UIDemoFlow : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
    }
    void TearDown() override {
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        WorldTest::TearDown();
    }
    // Returns a plain word when nothing is selected, so a failed comparison prints a name and no
    // null pointer is followed.
    std::string Selected() {
        engine::GameObject* o = engine::ui::EventSystem::current()->currentSelectedGameObject();
        return o ? o->name() : "none";
    }
};

TEST_F(UIDemoFlow, SaveStacksTheNoticeAndContinueLetsTheGameRun) {
    ASSERT_NE(engine::SceneManager::LoadSceneNow("UIDemo"), nullptr);
    Frames(30);  // the scene's own script leaves Save selected
    auto* es = engine::ui::EventSystem::current();
    EXPECT_EQ(Selected(), "Save");
    // Frames still advance the menu while the time scale is 0, so the interface must not depend on
    // game time.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    es->Submit();
    Frames(10);
    UIBase* top = UIManager::instance().getTopUI();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject()->name(), "NoticePanel");
    EXPECT_EQ(top->GetComponent<UINotice>()->text->text, "游戏已保存。") << "the notice text in the default language";
    EXPECT_EQ(Selected(), "OK");
    es->Submit();
    Frames(2);
    EXPECT_EQ(UIManager::instance().getTopUI()->gameObject()->name(), "APanel");
    EXPECT_EQ(Selected(), "Save") << "the uncovered panel got its selection back";
    // Up moves from Save to the button that closes the menu. The stack must be empty and time
    // running as soon as Submit returns, with no frame in between.
    es->Navigate(engine::ui::MoveDirection::Up);
    es->Submit();
    EXPECT_EQ(UIManager::instance().getTopUI(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}
