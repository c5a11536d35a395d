/*
 * Drives sliders, toggles, dropdowns and a scrollbar by queued input and by direct setter calls,
 * and checks the values and change events that result. The fixture gives each test a fresh canvas,
 * and its helpers queue pointer or key events and then run one frame, since queued input has no
 * effect until a frame runs. Values set directly are checked at once. Listeners gather events in a
 * local list or counter, so a surplus event fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "support/ui_builders.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::ui;
using namespace testing_support;
using input::PointerPhase;

class ControlsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        canvas_ = MakeCanvas();
    }
    // Press and release are queued together and handled in order within the one frame, so a single
    // call is a whole click. The point is in screen pixels: callers convert canvas units with
    // ScreenOf first.
    void Click(Vec2 screen) {
        input::Pointers::Queue({0, PointerPhase::Down, screen, 0});
        input::Pointers::Queue({0, PointerPhase::Up, screen, 0});
        Frames(1);
    }
    // The release is queued behind the press, so the key is up again after the frame. A second
    // call for the same key is then a new press, not a held key waiting for its repeat.
    void Key(const char* control) {
        input::InputSystem::QueueControl(input::InputSystem::keyboard(), control, 1);
        input::InputSystem::QueueControl(input::InputSystem::keyboard(), control, 0);
        Frames(1);
    }
    // A horizontal slider 400 wide at the centre, with a fill that follows the value.
    Slider* MakeSlider() {
        GameObject* o = MakeImage(canvas_, "Slider", {0, 0}, {400, 40})->gameObject();
        // The fill has no size of its own, so its extent comes from the anchors that the slider
        // moves with the value.
        GameObject* fill = MakeImage(o, "Fill", {0, 0}, {0, 0})->gameObject();
        auto* s = o->AddComponent<Slider>();
        s->fillRect.reset(fill->GetComponent<RectTransform>());
        return s;
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(ControlsTest, SliderReportsOnlyRealChanges) {
    Slider* s = MakeSlider();
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    struct Step {
        float set;
        float value;
    };
    // Each pair is the value set and the value read back in the range 0 to 10. The second 4
    // changes nothing, 12 clamps to 10, 15 clamps to the same 10 and stays silent, and -3 clamps
    // to 0. Six calls therefore give four events.
    const Step steps[] = {{4, 4}, {4, 4}, {12, 10}, {15, 10}, {-3, 0}, {2.5f, 2.5f}};
    for (const Step& st : steps) {
        s->setValue(st.set);
        EXPECT_FLOAT_EQ(s->value(), st.value) << "set " << st.set;
    }
    EXPECT_EQ(seen, (std::vector<float>{4, 10, 0, 2.5f}));
    s->wholeNumbers = true;
    // The value goes from 2.5 to 3, which is the fifth event.
    s->setValue(2.6f);
    EXPECT_FLOAT_EQ(s->value(), 3);
    s->setValue(3.2f);
    EXPECT_EQ(seen.size(), 5u) << "3.2 rounds to the value it already has";
    s->SetValueWithoutNotify(7);
    EXPECT_EQ(seen.size(), 5u);
    // The silent setter still moves the fill: 7 in a range of 0 to 10 puts the right anchor at
    // 0.7.
    EXPECT_EQ(s->fillRect->anchorMax, (Vec2{0.7f, 1}));
}

TEST_F(ControlsTest, SliderFollowsThePointerAndSteppingKeys) {
    Slider* s = MakeSlider();
    int changes = 0;
    s->onValueChanged.AddListener([&](float) { ++changes; });
    // The slider spans -200 to 200 around the centre, so x = 100 gives (100 + 200) / 400 = 0.75,
    // and x = -100 below gives 0.25.
    input::Pointers::Queue({0, PointerPhase::Down, ScreenOf({100, 0}), 0});  // three quarters along
    Frames(1);
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    input::Pointers::Queue({0, PointerPhase::Move, ScreenOf({-100, 0}), 0});
    input::Pointers::Queue({0, PointerPhase::Up, ScreenOf({-100, 0}), 0});
    Frames(1);
    EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
    // The press also selected the slider, which is why the arrow keys that follow reach it.
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), s->gameObject());
    Key("rightArrow");
    EXPECT_NEAR(s->value(), 0.35f, 1e-4f) << "a tenth of the range per step";
    Key("leftArrow");
    Key("leftArrow");
    EXPECT_NEAR(s->value(), 0.15f, 1e-4f);
    // The five values are 0.75, 0.25, 0.35, 0.25 and 0.15. The release at the place of the last
    // move adds no event.
    EXPECT_EQ(changes, 5);
}

TEST_F(ControlsTest, TogglesFlipAndGroupsKeepOneOn) {
    auto* group = canvas_->AddComponent<ToggleGroup>();
    Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        GameObject* o = MakeImage(canvas_, "T" + std::to_string(i), {-300.0f + 300 * i, 0}, {100, 100})->gameObject();
        auto* check = MakeImage(o, "Check", {0, 0}, {50, 50});
        t[i] = o->AddComponent<Toggle>();
        t[i]->graphic.reset(check);
        // The start state is set before the group and the listeners are attached, so the event
        // list begins empty with the first toggle on.
        t[i]->SetIsOnWithoutNotify(i == 0);
    }
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        t[i]->group.reset(group);
        t[i]->onValueChanged.AddListener([&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "on" : "off")); });
    }
    Click(ScreenOf({0, 0}));
    // One click makes two events, and the toggle that loses its place reports before the one that
    // was clicked.
    EXPECT_EQ(events, (std::vector<std::string>{"0off", "1on"}));
    EXPECT_FALSE(t[0]->graphic->enabled());
    EXPECT_TRUE(t[1]->graphic->enabled());
    Click(ScreenOf({0, 0}));
    EXPECT_TRUE(t[1]->isOn) << "the group keeps one on";
    group->allowSwitchOff = true;
    Click(ScreenOf({0, 0}));
    EXPECT_FALSE(t[1]->isOn);
    EXPECT_EQ(events.back(), "1off");
}

// Wherever the control sits, its open list lies wholly on the 1920x1080 canvas: below when there
// is room, else above, else slid onto it; a list taller than the canvas has lower rows.
TEST_F(ControlsTest, ADropdownsListAlwaysFitsOnTheCanvas) {
    struct Case {
        float y;  // the control's centre, from the canvas's centre
        int options;
        float bottom, height;  // the list's, from the canvas's bottom edge
    };
    // Heights are measured from the canvas's bottom edge, where the control's centre is 540 + y
    // and its own edges lie 30 either side. At y = 300 the lower edge is 810, so 180 of rows end
    // at 630 and 704 end at 106. At y = -200 there is 310 below, too little for 704, so the list
    // starts at the upper edge, 370, and ends at 1074. At y = 0 neither side's 510 is enough and
    // the list slides down to 0.
    const Case cases[] = {{300, 3, 630, 180}, {-300, 3, 30, 180},  {300, 11, 106, 704},
                          {0, 11, 0, 704},    {-200, 11, 370, 704}, {0, 20, 0, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + ", " + std::to_string(c.options) + " options");
        GameObject* o = MakeImage(canvas_, "Language", {0, c.y}, {400, 60})->gameObject();
        auto* d = o->AddComponent<Dropdown>();
        for (int i = 0; i < c.options; ++i) d->AddOptions({"Option " + std::to_string(i)});
        // Twenty rows of 64 would need 1280, more than the canvas's 1080, so in the last case each
        // row shrinks to 54.
        d->itemHeight = c.options == 3 ? 60 : 64;
        Frames(1);
        d->Show();
        ASSERT_TRUE(d->IsExpanded());
        Rect list = RectTransform::Resolve(d->listObject()).world();
        EXPECT_FLOAT_EQ(list.y, c.bottom);
        EXPECT_FLOAT_EQ(list.height, c.height);
        Rect last = RectTransform::Resolve(d->listObject()->GetChild(c.options - 1)).world();
        EXPECT_NEAR(last.y, c.bottom, 0.01f) << "the rows fill the list";
        // The list is closed while its dropdown still exists, and the frame after Destroy runs
        // before the next case builds its own control.
        d->Hide();
        Destroy(o);
        Frames(1);
    }
}

TEST_F(ControlsTest, DropdownOpensAListAndChoosingSetsTheValueOnce) {
    GameObject* o = MakeImage(canvas_, "Quality", {0, 300}, {400, 60})->gameObject();
    auto* caption = MakeRect(o, "Label", {0, 0}, {400, 60})->AddComponent<Text>();
    auto* d = o->AddComponent<Dropdown>();
    d->captionText.reset(caption);
    d->AddOptions({"Low", "Medium", "High"});
    d->itemHeight = 60;
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    Frames(1);
    EXPECT_EQ(caption->text, "Low");

    // The control's centre is at 300 and its lower edge at 270, so the three rows of 60 have their
    // centres at 240, 180 and 120.
    Click(ScreenOf({0, 300}));
    ASSERT_TRUE(d->IsExpanded());
    GameObject* list = d->listObject();
    EXPECT_EQ(list->childCount(), 3);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), list->GetChild(0)) << "the current option";
    // The list hangs below the caption: the third item is 150 units under its centre line.
    Click(ScreenOf({0, 300 - 30 - 150}));
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(caption->text, "High");
    EXPECT_EQ(seen, (std::vector<int>{2}));

    Click(ScreenOf({0, 300}));  // open again; choose by keys
    // The list opens on the current option, High, which is the last one, so neither press down
    // moves the selection.
    Key("downArrow");
    Key("downArrow");
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), d->listObject()->GetChild(2)) << "no option below High";
    Key("upArrow");
    Key("enter");
    EXPECT_EQ(d->value(), 1);
    Click(ScreenOf({0, 300}));
    Key("escape");
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), o) << "cancel gives the selection back";
    Click(ScreenOf({0, 300}));
    // A click outside closes the list without choosing, so the value stays 1 and no event is
    // added.
    Click(ScreenOf({800, -400}));  // beside the list
    EXPECT_FALSE(d->IsExpanded());
    // Setting 1 again is silent, while 7 clamps to index 2 and is the third and last event.
    d->setValue(1);
    d->setValue(7);  // clamped to the last option
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 2}));
}

TEST_F(ControlsTest, ScrollbarHandleAndSteps) {
    GameObject* o = MakeImage(canvas_, "Bar", {0, 0}, {40, 400})->gameObject();
    GameObject* handle = MakeImage(o, "Handle", {0, 0}, {0, 0})->gameObject();
    auto* bar = o->AddComponent<Scrollbar>();
    bar->direction = ScrollbarDirection::BottomToTop;
    bar->handleRect.reset(handle->GetComponent<RectTransform>());
    bar->size = 0.25f;
    bar->setValue(1);
    // A handle of size 0.25 has 0.75 of the track left to travel, so at value 1 its lower edge
    // stands at 0.75 and its upper edge at the top.
    EXPECT_FLOAT_EQ(handle->GetComponent<RectTransform>()->anchorMin.y, 0.75f);
    bar->numberOfSteps = 5;
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, and 0.3 snaps to the nearest, 0.25.
    bar->setValue(0.3f);
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    int changes = 0;
    bar->onValueChanged.AddListener([&](float) { ++changes; });
    // 0.26 snaps to the 0.25 already held, so the listener is not called.
    bar->setValue(0.26f);
    EXPECT_EQ(changes, 0);
}
