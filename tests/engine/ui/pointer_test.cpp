/*
 * Follows pointer events from the input queue through the raycast to the handlers on the objects
 * hit, for the mouse and for touches. Events are queued with a pointer id and dispatched when a
 * frame runs, so a whole gesture can be handled in one frame. Buttons count their clicks, while a
 * probe component records the raw events in the order they arrive. Positions are given in canvas
 * units from the centre and turned into screen pixels by ScreenOf.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/pointer.h"
#include "engine/scene/scene_builder.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"
#include "support/ui_builders.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::ui;
using namespace testing_support;
using input::PointerInput;
using input::PointerPhase;

namespace {
// Logs the pointer events its object receives.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // Holds one word per event in order of arrival, so a test can compare a whole gesture with a
    // single list.
    std::vector<std::string> log;
    // Keeps the delta of the latest drag event, in screen pixels and not canvas units.
    Vec2 lastDelta;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        log.push_back("drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};
MIMIC_REGISTER(PointerProbe) {}
}  // namespace

class PointerTest : public WorldTest {
protected:
    // Queues without running a frame, so several phases can be lined up first. The id defaults to
    // the mouse, unlike Click, whose default 0 is a touch.
    void Pointer(PointerPhase phase, Vec2 screen, int id = input::kMousePointerId) {
        input::Pointers::Queue({id, phase, screen, 0});
    }
    void Click(Vec2 screen, int id = 0) {
        Pointer(PointerPhase::Down, screen, id);
        Pointer(PointerPhase::Up, screen, id);
        Frames(1);
    }
};

TEST_F(PointerTest, ClicksReachTheTopMostTargetThroughThePointerQueue) {
    GameObject* canvas = MakeCanvas();
    int under = 0, over = 0;
    // Below spans x from -200 to 200 and Above from 0 to 200. A click at 150 is over both and one
    // at -150 is over Below alone.
    Button* below = MakeButton(canvas, "Below", {0, 0}, {400, 200});
    Button* above = MakeButton(canvas, "Above", {100, 0}, {200, 200});  // later sibling: drawn on top
    below->onClick.AddListener([&] { ++under; });
    above->onClick.AddListener([&] { ++over; });
    Click(ScreenOf({150, 0}));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Click(ScreenOf({-150, 0}), input::kMousePointerId);  // the mouse takes the same road
    EXPECT_EQ(under, 1);
    Click(ScreenOf({900, 500}));  // nothing there
    // The total is still two, so the click on empty canvas reached neither button.
    EXPECT_EQ(under + over, 2);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr) << "a press on nothing drops the selection";
}

TEST_F(PointerTest, PressThenReleaseElsewhereIsNoClick) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas, "B", {0, 0});
    b->onClick.AddListener([&] { ++clicks; });
    Pointer(PointerPhase::Down, ScreenOf({0, 0}), 0);
    // The move takes the pointer off the button before the release, which is what stops the click.
    // The selection was made by the press and survives the release elsewhere.
    Pointer(PointerPhase::Move, ScreenOf({500, 300}), 0);
    Pointer(PointerPhase::Up, ScreenOf({500, 300}), 0);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), b->gameObject()) << "the press selected it";
}

// A press on one button released over another clicks neither, for the mouse and for a touch.
TEST_F(PointerTest, PressOnOneButtonReleasedOverAnotherClicksNeither) {
    GameObject* canvas = MakeCanvas();
    int clicksA = 0, clicksB = 0;
    Button* a = MakeButton(canvas, "A", {-300, 0});
    Button* b = MakeButton(canvas, "B", {300, 0});
    a->onClick.AddListener([&] { ++clicksA; });
    b->onClick.AddListener([&] { ++clicksB; });
    // The counters are shared by both rounds and must still be zero after the second. A press left
    // over from the mouse round would show up here as well.
    for (int id : {input::kMousePointerId, 0}) {
        SCOPED_TRACE(id == input::kMousePointerId ? "mouse" : "touch");
        Pointer(PointerPhase::Down, ScreenOf({-300, 0}), id);
        Pointer(PointerPhase::Move, ScreenOf({300, 0}), id);
        Pointer(PointerPhase::Up, ScreenOf({300, 0}), id);
        Frames(1);
        EXPECT_EQ(clicksA, 0) << "the release was not over the pressed button";
        EXPECT_EQ(clicksB, 0) << "the released-over button was never pressed";
        EXPECT_FALSE(a->isPointerDown());
    }
    Click(ScreenOf({300, 0}));
    EXPECT_EQ(clicksB, 1) << "a press and release on the same button still clicks";
}

TEST_F(PointerTest, LabelsLetClicksThroughAndGroupsDecideInteraction) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas, "B", {0, 0});
    b->onClick.AddListener([&] { ++clicks; });
    // The label is a child of the button and covers its centre, so the click would stop at the
    // text if text caught raycasts.
    auto* label = MakeRect(b->gameObject(), "Label", {0, 0}, {200, 80})->AddComponent<Text>();
    label->text = "OK";
    Click(ScreenOf({0, 0}));
    EXPECT_EQ(clicks, 1) << "a label is no raycast target";

    auto* group = canvas->AddComponent<CanvasGroup>();
    // From here the count must stay at 1. Each block restores the switch before it and turns off
    // another, so each check has one cause: the group's interaction, its raycasts, the button's
    // own flag, then the object being inactive.
    group->interactable = false;
    Click(ScreenOf({0, 0}));
    EXPECT_EQ(clicks, 1) << "a greyed group's buttons do not click";
    EXPECT_FALSE(b->IsInteractable());
    group->interactable = true;
    group->blocksRaycasts = false;
    // With raycasts off for the group on the canvas, nothing under the canvas is hit, which
    // differs from a greyed button.
    EXPECT_EQ(EventSystem::current()->RaycastTop(ScreenOf({0, 0})), nullptr);
    Click(ScreenOf({0, 0}));
    EXPECT_EQ(clicks, 1);
    group->blocksRaycasts = true;
    b->interactable = false;
    Click(ScreenOf({0, 0}));
    EXPECT_EQ(clicks, 1);
    b->interactable = true;
    b->gameObject()->SetActive(false);
    Click(ScreenOf({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, EnterExitDownDragUpReachTheHandlers) {
    GameObject* canvas = MakeCanvas();
    GameObject* pad = MakeImage(canvas, "Pad", {0, 0}, {400, 400})->gameObject();
    auto* probe = pad->AddComponent<PointerProbe>();
    // The threshold is in pixels, and ScreenOf halves canvas units here: 8 units are 4 pixels and
    // 40 units are 20.
    EventSystem::current()->dragThreshold = 10;
    Pointer(PointerPhase::Move, ScreenOf({0, 0}));  // the mouse hovers
    Frames(1);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"enter"}));
    Pointer(PointerPhase::Down, ScreenOf({0, 0}));
    Pointer(PointerPhase::Move, ScreenOf({8, 0}));  // 4 pixels: under the threshold
    Pointer(PointerPhase::Move, ScreenOf({40, 0}));  // 20 pixels
    Pointer(PointerPhase::Move, ScreenOf({60, 20}));
    Pointer(PointerPhase::Up, ScreenOf({60, 20}));
    Frames(1);
    // The move that passes the threshold sends both begin and the first drag, and the next move
    // sends the second. The short move leaves no entry, and the release sends up before end.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "up", "end"}));
    // The last move goes from (40, 0) to (60, 20), which is 20 units on each axis and so 10
    // pixels.
    EXPECT_EQ(probe->lastDelta, (Vec2{10, 10})) << "pixels since the last event";
    // The pad reaches 200 units from the centre, so this point is well outside it. The mouse exits
    // by moving away, not by releasing its button.
    Pointer(PointerPhase::Move, ScreenOf({900, 0}));
    Frames(1);
    EXPECT_EQ(probe->log.back(), "exit");
}

TEST_F(PointerTest, TouchesAreSeparatePointers) {
    GameObject* canvas = MakeCanvas();
    auto* left = MakeImage(canvas, "Left", {-500, 0}, {300, 300})->gameObject()->AddComponent<PointerProbe>();
    auto* right = MakeImage(canvas, "Right", {500, 0}, {300, 300})->gameObject()->AddComponent<PointerProbe>();
    Pointer(PointerPhase::Down, ScreenOf({-500, 0}), 0);
    Pointer(PointerPhase::Down, ScreenOf({500, 0}), 1);
    // Touch 1 ends while touch 0 stays down, so the left probe must hear nothing of the release.
    Pointer(PointerPhase::Up, ScreenOf({500, 0}), 1);
    Frames(1);
    EXPECT_EQ(left->log, (std::vector<std::string>{"enter", "down"}));
    // A lifted touch leaves the object as well, so exit follows up, whereas the mouse goes on
    // hovering after its release.
    EXPECT_EQ(right->log, (std::vector<std::string>{"enter", "down", "up", "exit"}));
}

TEST_F(PointerTest, EventTriggerEntriesFireForTheirEventOnly) {
    // The trigger's target 1 is the id given to the item itself, so selecting the item presses its
    // own button.
    WriteData("templates/Menu.json", R"({"root": {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Item", "id": 1, "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}},
            {"type": "Image"}, {"type": "Button"},
            {"type": "EventTrigger", "fields": {"triggers": [
                {"eventID": "Select", "callback": [{"target": 1, "type": "Button", "method": "Press"}]}]}}]}]}})");
    GameObject* canvas = Instantiate(*AssetStore::Load<Template>("templates/Menu.json"), nullptr);
    GameObject* item = canvas->Find("Item");
    int clicks = 0, downs = 0;
    item->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // An entry added from code works beside the one loaded from data, and each answers to its own
    // event type.
    item->GetComponent<EventTrigger>()->AddEntry(EventTriggerType::PointerDown, [&](BaseEventData*) { ++downs; });
    EventSystem::current()->SetSelectedGameObject(item);
    EXPECT_EQ(clicks, 1) << "the data entry for select pressed the button";
    EventSystem::current()->SetSelectedGameObject(item);
    EXPECT_EQ(clicks, 1) << "selecting the selection again sends nothing";
    Click(ScreenOf({0, 0}));
    EXPECT_EQ(downs, 1);
    // The item was already selected, so the press sends no new select event and the data entry
    // does not add a third click.
    EXPECT_EQ(clicks, 2) << "the click itself";
}
