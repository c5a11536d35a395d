/*
 * Checks the rectangles and scales that canvases, anchors and a vertical group produce, against
 * numbers worked out by hand. Expected rectangles are x, y, width, height in canvas units, with y
 * up and the origin at the canvas's bottom left. The canvas is 1920x1080 units on a 960x540
 * screen, so a pixel is two units. MakeRect places things from the parent's centre, so {0, 0}
 * means (960, 540). Rectangles are read right after a change with no frame run; the layout group
 * gets an explicit pass first.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "support/ui_builders.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::ui;
using testing_support::MakeCanvas;
using testing_support::MakeRect;

class LayoutTest : public testing_support::WorldTest {};

TEST_F(LayoutTest, CanvasMatchesTheReferenceResolutionToTheScreen) {
    auto* canvas = MakeCanvas()->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->scale(), 0.5f);  // 960x540 against 1920x1080
    EXPECT_EQ(canvas->size(), (Vec2{1920, 1080}));
    canvas->referenceResolution = {960, 1080};  // wider screen than the reference: between the two
    canvas->matchWidthOrHeight = 0.5f;
    // Width alone gives 960/960 = 1 and height alone 540/1080 = 0.5. A match of one half takes
    // their geometric mean, about 0.707, not the plain average 0.75.
    EXPECT_NEAR(canvas->scale(), std::sqrt(1.0f * 0.5f), 1e-5f);
    canvas->uiScaleMode = ScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2;
    // At a constant pixel size the reference no longer counts: 960/2 by 540/2.
    EXPECT_EQ(canvas->size(), (Vec2{480, 270}));
}

TEST_F(LayoutTest, AnchorsPivotAndSizeResolveToCanvasRectangles) {
    GameObject* canvas = MakeCanvas();
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect expected;
    };
    // The size is the anchor box plus sizeDelta, and the pivot sits at its own fraction of that
    // box plus the position. For the top-right case the box is the point (1920, 1080), the pivot
    // lands on (1910, 1060), and taking off the full 300x50 gives (1610, 1010).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {860, 490, 200, 100}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {300, 50}, {-10, -20}, {1610, 1010, 300, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {20, 20, 1880, 1040}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 0}, {0, 0, 1920, 120}},
        {"left half, pivot low", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {5, 5}, {5, 5, 960, 1080}},
    };
    for (const Case& c : cases) {
        GameObject* o = MakeRect(canvas, c.what, {}, {});
        auto* rt = o->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->setAnchoredPosition(c.position);
        EXPECT_EQ(rt->worldRect(), c.expected) << c.what;
    }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentsRectangleAndScale) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect(canvas, "Panel", {100, 0}, {400, 200});
    GameObject* child = MakeRect(panel, "Child", {}, {0, 0});
    auto* crt = child->GetComponent<RectTransform>();
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {-20, 50};
    // The panel spans x 860 to 1260 and y 440 to 640. The child hangs from the top edge, 400 - 20
    // = 380 wide, with its top centre at (1060, 640).
    EXPECT_EQ(crt->worldRect(), (Rect{870, 590, 380, 50}));
    panel->setLocalScale({0.5f, 0.5f, 1});  // scales about the panel's pivot
    // Offsets from the pivot (1060, 540) are halved along with the size: x is 1060 - 190/2 and y
    // is 540 + 50/2.
    EXPECT_EQ(crt->worldRect(), (Rect{965, 565, 190, 25}));
    // A parent without a rectangle of its own stretches over its own parent.
    GameObject* group = engine::World::CreateGameObject("Group", canvas);
    GameObject* inGroup = MakeRect(group, "InGroup", {0, 0}, {10, 10});
    EXPECT_EQ(inGroup->GetComponent<RectTransform>()->worldRect(), (Rect{955, 535, 10, 10}));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheRectangleAndBack) {
    GameObject* canvas = MakeCanvas();
    GameObject* o = MakeRect(canvas, "Moved", {50, 60}, {100, 100});
    auto* rt = o->GetComponent<RectTransform>();
    EXPECT_EQ(o->localPosition(), (Vec3{50, 60, 0})) << "the transform follows the anchored position";
    o->setLocalPosition({-30, 10, 0});  // code (and tweens) move the transform
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{-30, 10}));
    // The centre is now (930, 550), and half the size comes off each axis.
    EXPECT_EQ(rt->worldRect(), (Rect{880, 500, 100, 100}));
    rt->setAnchoredPosition({0, 0});
    EXPECT_EQ(o->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(LayoutTest, ScreenPointsMapIntoRectangles) {
    GameObject* canvas = MakeCanvas();
    GameObject* o = MakeRect(canvas, "Target", {200, 0}, {100, 100});
    Vec2 local;
    // The target's centre is (1160, 540) in canvas units, so (580, 270) in pixels, and local
    // points count from there.
    ASSERT_TRUE(RectTransform::ScreenPointToLocal(o, {580, 270}, local));  // screen pixels, y up
    EXPECT_EQ(local, (Vec2{0, 0}));
    // 100 units are 50 pixels, so the target covers x 555 to 605 and y 245 to 295.
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(o, {600, 290}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(o, {620, 270}));
}

TEST_F(LayoutTest, VerticalGroupStacksActiveChildrenAndFitsThem) {
    GameObject* canvas = MakeCanvas();
    GameObject* list = MakeRect(canvas, "List", {}, {400, 0});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->paddingTop = 10;
    group->paddingLeft = group->paddingRight = 20;
    group->spacing = 5;
    group->fitToContent = true;
    GameObject* a = MakeRect(list, "A", {}, {0, 40});
    GameObject* hidden = MakeRect(list, "Hidden", {}, {0, 999});
    GameObject* b = MakeRect(list, "B", {}, {0, 60});
    hidden->SetActive(false);
    // Sizes and positions set by the group are read only after this pass, since no frame runs
    // here.
    LayoutGroup::ApplyAll();
    Rect la = list->GetComponent<RectTransform>()->worldRect();
    // The inactive child adds neither its 999 nor a second gap.
    EXPECT_FLOAT_EQ(la.height, 10 + 40 + 5 + 60);
    Rect ra = a->GetComponent<RectTransform>()->worldRect(), rb = b->GetComponent<RectTransform>()->worldRect();
    EXPECT_FLOAT_EQ(ra.y + ra.height, la.y + la.height - 10);
    EXPECT_FLOAT_EQ(ra.width, 360);
    EXPECT_FLOAT_EQ(ra.x, la.x + 20);
    EXPECT_FLOAT_EQ(rb.y + rb.height, ra.y - 5);
}
