/*
 * Checks that a focus scope confines clicks, key moves and the selection to one window, and what a
 * key does when nothing is selected. The buttons add their names to one shared string, so a test
 * can see which were clicked and in what order. Tests call the event system directly for keys and
 * queue pointer events for clicks, which need a frame to arrive. The event system's fallback is
 * replaced during the tests and must be put back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/input/pointer.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "support/ui_builders.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::ui;
using namespace testing_support;
using input::PointerPhase;

// A screen button above a modal window of two buttons (In1 over In2); the window's root is the
// focus scope while it shows.
class FocusScopeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Saved before a test replaces it, so that TearDown can restore it.
        gameFallback_ = EventSystem::current()->fallbackSelection;
        canvas_ = MakeCanvas();
        outside_ = MakeButton(canvas_, "Outside", {0, 400});
        // The window covers the whole canvas, so Outside lies within its rectangle but is not its
        // child. What counts as inside the scope is the object tree, not the position on screen.
        window_ = MakeRect(canvas_, "Window", {0, 0}, {1920, 1080});
        in1_ = MakeButton(window_, "In1", {0, 100});
        in2_ = MakeButton(window_, "In2", {0, -100});
        for (Button* b : {outside_, in1_, in2_}) {
            const std::string name = b->gameObject()->name();
            b->onClick.AddListener([this, name] { clicks_ += name + " "; });
        }
    }
    void TearDown() override {
        // The fallbacks set by the tests capture this fixture, so one left in place would point at
        // a destroyed object once the test ends.
        EventSystem::current()->fallbackSelection = gameFallback_;  // the game's own, set at start-up
        WorldTest::TearDown();
    }
    std::string Selected() {
        GameObject* o = EventSystem::current()->currentSelectedGameObject();
        return o ? o->name() : "none";
    }
    void Click(Vec2 fromCentre) {
        input::Pointers::Queue({input::kMousePointerId, PointerPhase::Down, ScreenOf(fromCentre), 0});
        input::Pointers::Queue({input::kMousePointerId, PointerPhase::Up, ScreenOf(fromCentre), 0});
        Frames(1);
    }
    GameObject* canvas_ = nullptr;
    GameObject* window_ = nullptr;
    Button *outside_ = nullptr, *in1_ = nullptr, *in2_ = nullptr;
    std::string clicks_;
    std::function<GameObject*()> gameFallback_;
};

TEST_F(FocusScopeTest, AScopeKeepsClicksKeysAndTheSelectionInside) {
    EventSystem* es = EventSystem::current();
    // With no fallback, an empty selection stays empty and the checks for "none" show the scope's
    // own effect.
    es->fallbackSelection = nullptr;
    outside_->Select();
    es->PushFocusScope(window_);
    EXPECT_EQ(Selected(), "none") << "a selection outside the scope is dropped when it is set";
    in1_->Select();
    es->Navigate(MoveDirection::Up);
    EXPECT_EQ(Selected(), "In1") << "the button above the window is out of reach";
    es->Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "In2");
    outside_->Select();
    EXPECT_EQ(Selected(), "In2") << "nothing outside can be selected";
    Click({0, 400});
    EXPECT_EQ(clicks_, "") << "a click outside hits nothing";
    // The press hit nothing, and that also clears the selection of In2.
    EXPECT_EQ(Selected(), "none");
    Click({0, 100});
    EXPECT_EQ(clicks_, "In1 ");

    es->PopFocusScope(window_);
    Click({0, 400});
    EXPECT_EQ(clicks_, "In1 Outside ") << "once the scope is gone the screen answers again";
}

TEST_F(FocusScopeTest, AKeyFindingNothingSelectedSelectsTheFallbackAndClicksNothing) {
    EventSystem* es = EventSystem::current();
    es->PushFocusScope(window_);
    es->fallbackSelection = [this] { return outside_->gameObject(); };
    es->Submit();
    EXPECT_EQ(Selected(), "none") << "a fallback outside the scope is refused";
    es->fallbackSelection = [this] { return in2_->gameObject(); };
    es->Submit();
    EXPECT_EQ(Selected(), "In2");
    EXPECT_EQ(clicks_, "") << "the key only selected";
    es->Submit();
    EXPECT_EQ(clicks_, "In2 ");
    es->SetSelectedGameObject(nullptr);
    // In1 lies above In2, so a move that also stepped after selecting would end on In1.
    es->Navigate(MoveDirection::Up);
    EXPECT_EQ(Selected(), "In2") << "a move with nothing selected selects without moving";
}

TEST_F(FocusScopeTest, AnOpenDropDownListHoldsTheFocusUntilItCloses) {
    EventSystem* es = EventSystem::current();
    es->fallbackSelection = nullptr;
    es->PushFocusScope(window_);
    auto* dropdown = MakeImage(window_, "List", {0, 300}, {300, 60})->gameObject()->AddComponent<Dropdown>();
    // The dropdown is a child of the window, so the window's scope lets it be selected and
    // submitted.
    dropdown->AddOptions({"a", "b", "c"});
    Frames(1);
    dropdown->Select();
    es->Submit();
    ASSERT_TRUE(dropdown->IsExpanded());
    // Five moves are more than the three items need. The selection stops at the last one instead
    // of going on to In1 further down.
    for (int i = 0; i < 5; ++i) es->Navigate(MoveDirection::Down);
    // Compares the start of the name only, so whatever follows "Item 2" does not matter.
    EXPECT_TRUE(Selected().rfind("Item 2", 0) == 0) << Selected() << ": the moves stay on the list's items";
    // This point is the centre of In1, which would add its name if the click went through the open
    // list.
    Click({0, 100});
    EXPECT_EQ(clicks_, "") << "a click beside the list closes it and reaches nothing under it";
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(Selected(), "List");
    // The list's scope was laid over the window's, and closing the list uncovers the earlier one
    // without a new push.
    EXPECT_EQ(es->focusScope(), window_) << "the window has the focus again";
}
