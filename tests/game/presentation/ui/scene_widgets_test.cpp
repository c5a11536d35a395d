/*
 * Drives three UI components, the cinematic bars, the scene-name show/hide rule and the map panel,
 * plus the interact button, inside a small world built by hand for each test. Tests set public
 * fields, call the component or toggle its object, step time with Frames, then read back sizes,
 * active flags and camera state. The numbers rest on 60 frames making one second, so a bar that
 * grows to 200 in one second moves about 3.33 per frame. Components with settings are mostly
 * attached to an inactive object, configured, and then activated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/lifecycle.h"
#include "engine/core/loop.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "game/presentation/ui/cinematic_bars.h"
#include "game/presentation/ui/ui_button_interact.h"
#include "game/presentation/ui/ui_map_reset.h"
#include "game/presentation/ui/ui_show_hide_by_scene.h"
#include "support/world_fixture.h"

using namespace engine;

class SceneWidgetTest : public testing_support::WorldTest {};

// Canvas with one object of each kind that the bars swap: the HUD starts active and is hidden by
// Show, while the skip button starts inactive and is shown by it. Starting them in opposite states
// makes both halves of the swap visible.
class CinematicBarsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        canvas_ = World::CreateGameObject("Canvas");
        canvas_->AddComponent<ui::Canvas>();
        hud_ = World::CreateGameObject("HUD", canvas_);
        skip_ = World::CreateGameObject("Button-Skip", canvas_);
        skip_->SetActive(false);
    }
    // Builds the bars on an inactive host so that duration and both target lists are in place
    // before activation. Activating first would let the component start up with its defaults. The
    // new bars share hud_ and skip_ with any earlier ones.
    CinematicBars* Bars(float duration = 1.0f) {
        GameObject* host = World::CreateGameObject("Bars", canvas_);
        host->SetActive(false);
        auto* bars = host->AddComponent<CinematicBars>();
        bars->duration = duration;
        bars->hideTargets = {hud_};
        bars->showTargets = {skip_};
        host->SetActive(true);
        return bars;
    }
    // Reads the top bar alone; the first test checks that the bottom bar keeps the same height.
    static float Size(CinematicBars* b) { return b->_topBar->sizeDelta.y; }
    GameObject* canvas_ = nullptr;
    GameObject* hud_ = nullptr;
    GameObject* skip_ = nullptr;
};

TEST_F(CinematicBarsTest, BarsSitOnTheEdgesAndGrowInOneSecondWhileTheTargetsSwap) {
    CinematicBars* bars = Bars();
    ASSERT_TRUE(bars->_topBar && bars->_bottomBar);
    EXPECT_EQ(bars->_topBar->gameObject()->parent(), bars->gameObject());
    EXPECT_EQ(bars->_topBar->anchorMin, (Vec2{0, 1}));
    EXPECT_EQ(bars->_topBar->anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(bars->_bottomBar->anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(bars->_bottomBar->anchorMax, (Vec2{1, 0}));
    EXPECT_EQ(bars->_topBar->sizeDelta, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(bars->_amount, 200);
    bars->Show();
    EXPECT_FALSE(hud_->activeSelf());
    EXPECT_TRUE(skip_->activeSelf());
    Frames(30);
    // 30 of 60 frames give 200 * 30 / 60 = 100; the tolerance of 4 leaves room for one step of
    // 3.33 either way.
    EXPECT_NEAR(Size(bars), 100, 4);
    EXPECT_EQ(bars->_bottomBar->sizeDelta.y, Size(bars));
    // 62 frames in all, two more than the nominal 60, so rounding in the summed frame times cannot
    // leave the growth unfinished.
    Frames(32);
    EXPECT_FALSE(bars->_isAction);
    // The end size is not clamped: growth stops on the first step that reaches 200, so the height
    // may end anywhere from 200 to just under 203.34. Shrinking is likewise checked with <= 0
    // rather than equality.
    EXPECT_GE(Size(bars), 200);
    EXPECT_LT(Size(bars), 200 + 200.0f / 60 + 1e-3f) << "overshoot of less than one step";
    bars->Hide();
    EXPECT_TRUE(hud_->activeSelf());
    EXPECT_FALSE(skip_->activeSelf());
    Frames(62);
    EXPECT_LE(Size(bars), 0);
}

TEST_F(CinematicBarsTest, HideHalfwayShrinksFromWhereTheBarsStand) {
    CinematicBars* bars = Bars();
    bars->Show();
    Frames(30);
    const float reached = Size(bars);
    bars->Hide();
    Frames(1);
    EXPECT_LT(Size(bars), reached);
    // One frame takes about 3.33 off roughly 100, leaving about 97. A Hide that restarted from the
    // full 200 would fail the check above, and one that jumped to zero would fail this one.
    EXPECT_GT(Size(bars), 90);
    // 32 shrinking frames cover about 107, enough for the roughly 100 reached; a shrink from full
    // size would still have over 90 left.
    Frames(31);
    EXPECT_LE(Size(bars), 0);
    EXPECT_FALSE(bars->_isAction);
}

TEST_F(CinematicBarsTest, ShowWhileGrowingIsIgnoredButShowWhileShrinkingGrowsAgain) {
    CinematicBars* bars = Bars();
    bars->Show();
    Frames(15);
    // Show has already hidden the HUD, so it is switched back on by hand; a second Show that was
    // not ignored would hide it again and give itself away.
    hud_->SetActive(true);
    bars->Show();  // ignored: the HUD stays as it is
    EXPECT_TRUE(hud_->activeSelf());
    // Completes the first growth, 15 + 47 = 62 frames, so that Hide starts from the full size.
    Frames(47);
    bars->Hide();
    Frames(30);
    const float shrunk = Size(bars);
    ASSERT_GT(shrunk, 50);
    ASSERT_LT(shrunk, 150);
    bars->Show();  // a show chained right after a hide still gets its bars
    EXPECT_FALSE(hud_->activeSelf());
    Frames(2);
    EXPECT_GT(Size(bars), shrunk);
    // 42 frames of growth add up to 140, more than the roughly 100 missing after the half-finished
    // shrink.
    Frames(40);
    EXPECT_GE(Size(bars), 200);
}

TEST_F(CinematicBarsTest, ADurationOfZeroOrLessJumpsToTheEndSize) {
    // No frame runs between the calls and the checks, so the jump must happen inside Show and Hide
    // themselves. Zero and a negative value are both tried because neither can serve as a divisor
    // for a growth rate.
    for (float duration : {0.0f, -1.0f}) {
        CinematicBars* bars = Bars(duration);
        bars->Show();
        EXPECT_FLOAT_EQ(Size(bars), 200) << duration;
        EXPECT_FALSE(bars->_isAction);
        bars->Hide();
        EXPECT_FLOAT_EQ(Size(bars), 0) << duration;
        // Removes these bars before the next pass builds its own over the same canvas and targets.
        engine::Lifecycle::DestroyImmediate(bars->gameObject());
    }
}

TEST_F(CinematicBarsTest, AShowTargetWhoseRuleNamesAnotherSceneStaysHidden) {
    auto* rule = skip_->AddComponent<UIShowHideByScene>();
    // The active scene is not called Home, so the rule wants the button hidden and must win over
    // Show, which would otherwise activate it.
    rule->showSceneNames = {"Home"};
    CinematicBars* bars = Bars();
    bars->Show();
    EXPECT_FALSE(skip_->activeSelf());
    bars->Hide();
    EXPECT_FALSE(skip_->activeSelf());
}

TEST_F(SceneWidgetTest, SceneRuleMatchesContainedOrExactNames) {
    struct Case {
        const char* scene;
        std::vector<std::string> names;
        bool contentName;
        bool isShow;
        bool active;
    };
    // With contentName the scene name has to contain a listed name, so Level2 matches Level;
    // without it the names must be equal, so Level2 does not. isShow true makes the object active
    // on a match, and false hides it on a match. An empty list matches nothing, so a show rule
    // hides. In the last row both Ho and Home match, and the result is still simply hidden.
    const std::vector<Case> cases = {
        {"Level2", {"Level"}, true, true, true},   {"Level2", {"Level"}, false, true, false},
        {"Level", {"Level"}, false, true, true},   {"Home", {"Level", "Home"}, false, false, false},
        {"Home", {}, false, true, false},          {"Home", {"Ho", "Home"}, true, false, false},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh world, because the scene name and the widget of the previous row
        // would otherwise carry over.
        engine::Loop::ResetWorld();
        World::SetActiveScene(World::CreateScene(c.scene));
        GameObject* o = World::CreateGameObject("Widget");
        auto* rule = o->AddComponent<UIShowHideByScene>();
        rule->showSceneNames = c.names;
        rule->contentName = c.contentName;
        rule->isShow = c.isShow;
        Frames(1);
        EXPECT_EQ(o->activeSelf(), c.active) << c.scene << " " << c.contentName;
    }
}

TEST_F(SceneWidgetTest, InteractButtonHidesAtItsFirstRunUntilShown) {
    GameObject* button = World::CreateGameObject("InteractButton");
    button->AddComponent<UIButtonInteract>();
    ASSERT_NE(UIButtonInteract::instance.get(), nullptr);
    Frames(1);
    EXPECT_FALSE(button->activeSelf());
    // The instance must stay reachable while its object is inactive, since Show is what brings the
    // button back.
    UIButtonInteract::instance->Show();
    EXPECT_TRUE(button->activeSelf());
    UIButtonInteract::instance->SetVisible(false);
    EXPECT_FALSE(button->activeSelf());
}

namespace {
// Stands in for the map camera's follower: only its member by name matters here.
class FollowStandIn : public engine::Component {
public:
    bool isFollow = false;
};
// Registration makes the type loadable from the template below by its name and exposes isFollow by
// name; renaming either string breaks that link.
MIMIC_REGISTER(FollowStandIn) { type.field("isFollow", &FollowStandIn::isFollow); }
}  // namespace

TEST_F(SceneWidgetTest, MapPanelDrawsTheMapCameraOnlyWhileEnabledAndRecentresIt) {
    WriteData("templates/MapCamera.json", R"({"root": {"name": "MapCamera", "id": 1, "tag": "MapCamera",
        "components": [{"type": "Camera"}, {"type": "FollowStandIn"}]}})");
    GameObject* panel = World::CreateGameObject("MapPanel");
    panel->SetActive(false);
    auto* reset = panel->AddComponent<UIMapReset>();
    // The world holds no map camera yet, so the panel has to create one from this template. It is
    // assigned while the panel is inactive, ahead of the first enable.
    reset->mapCamera = AssetStore::Load<Template>("templates/MapCamera.json");
    panel->SetActive(true);
    Frames(1);
    ASSERT_TRUE(reset->_camera);
    EXPECT_EQ(reset->_camera->gameObject()->position(), (Vec3{0, 0, -10}));
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("MapCamera").size(), 1u) << "one copy only";
    auto* follow = reset->_camera->gameObject()->GetComponent<FollowStandIn>();
    // The member starts false and the template does not set it, so true can only come from the
    // panel.
    EXPECT_TRUE(follow->isFollow);
    EXPECT_TRUE(reset->_camera->enabled());
    follow->isFollow = false;  // the player dragged the map away
    panel->SetActive(false);
    EXPECT_FALSE(reset->_camera->enabled());
    panel->SetActive(true);
    EXPECT_TRUE(reset->_camera->enabled());
    EXPECT_TRUE(follow->isFollow);
}

// The level's game camera draws into the picture of a full-screen image that covers the screen;
// the map camera draws into it too while the map is open, or the map would lie under that image.
TEST_F(SceneWidgetTest, MapCameraDrawsIntoTheGameCamerasPicture) {
    GameObject* gameCamera = World::CreateGameObject("Main Camera");
    gameCamera->setTag("MainCamera");
    auto screen = engine::RenderTexture::Create(64, 36);
    gameCamera->AddComponent<engine::Camera>()->SetTargetTexture(screen);
    GameObject* mapCamera = World::CreateGameObject("MapCamera");
    mapCamera->setTag("MapCamera");
    mapCamera->AddComponent<engine::Camera>()->setEnabled(false);
    GameObject* panel = World::CreateGameObject("MapPanel");
    panel->SetActive(false);
    auto* reset = panel->AddComponent<UIMapReset>();
    // No template is assigned here, so the panel has to pick up the map camera already in the
    // scene. The shared texture is expected straight after activation, with no frame run.
    panel->SetActive(true);
    ASSERT_TRUE(reset->_camera);
    EXPECT_EQ(reset->_camera->GetTargetTexture(), screen);
}

TEST_F(SceneWidgetTest, MapPanelWithoutCameraOrTemplateDoesNothing) {
    GameObject* panel = World::CreateGameObject("MapPanel");
    // The panel is active from the start, so the first frame, the disable and the second enable
    // all run with a null camera and must leave it null.
    auto* reset = panel->AddComponent<UIMapReset>();
    Frames(1);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FALSE(reset->_camera);
}
