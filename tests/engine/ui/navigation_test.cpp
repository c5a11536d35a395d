/*
 * Checks where the selection goes when the player steers with keys or a gamepad, and how a
 * selected button is clicked and tinted. The fixture lays out six buttons in a grid whose
 * positions decide the expected moves. Some tests call Navigate directly, which acts at once,
 * while others queue key values or play an input script and need frames to pass. The current event
 * system holds the selection in all of them.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "support/ui_builders.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::ui;
using namespace testing_support;

class NavigationTest : public WorldTest {
protected:
    // A 3x2 grid of buttons:   A B C
    //                          D E F
    void SetUp() override {
        WorldTest::SetUp();
        canvas_ = MakeCanvas();
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        // The column is i % 3 and the row i / 3: for i = 4 that gives x = 0 and y = -100, which is
        // E, under B.
        for (int i = 0; i < 6; ++i)
            grid_[i] = MakeButton(canvas_, names[i], {-300.0f + 300.0f * (i % 3), 100.0f - 200.0f * (i / 3)});
    }
    GameObject* Selected() { return EventSystem::current()->currentSelectedGameObject(); }
    // Gives "none" for an empty selection, so a failed check prints a readable name and no null is
    // followed.
    std::string SelectedName() { return Selected() ? Selected()->name() : "none"; }
    // Only queues the value: 1 presses and 0 releases. The caller runs the frames, and so decides
    // how long a key is held.
    void Key(const char* control, float v) {
        input::InputSystem::QueueControl(input::InputSystem::keyboard(), control, v);
    }
    GameObject* canvas_ = nullptr;
    Button* grid_[6] = {};
};

TEST_F(NavigationTest, MovesGoToTheNearestControlInTheDirection) {
    EventSystem* es = EventSystem::current();
    grid_[4]->Select();  // E
    struct Step {
        MoveDirection dir;
        const char* expected;
    };
    // The steps form one walk, each starting where the last ended. The repeated D and F show that
    // a move with nothing further in that direction keeps the selection and does not wrap round.
    const Step steps[] = {{MoveDirection::Left, "D"}, {MoveDirection::Left, "D"}, {MoveDirection::Up, "A"},
                          {MoveDirection::Right, "B"}, {MoveDirection::Right, "C"}, {MoveDirection::Down, "F"},
                          {MoveDirection::Down, "F"}};
    for (const Step& s : steps) {
        es->Navigate(s.dir);
        EXPECT_EQ(SelectedName(), s.expected);
    }
}

TEST_F(NavigationTest, ControlsThatCannotBeUsedAreSkipped) {
    grid_[1]->interactable = false;                            // B
    grid_[2]->gameObject()->AddComponent<CanvasGroup>()->interactable = false;  // C, greyed by a group
    grid_[0]->Select();
    EventSystem::current()->Navigate(MoveDirection::Right);
    EXPECT_EQ(SelectedName(), "E") << "B and C cannot be used: the nearest usable one on the right, lower down";
    grid_[4]->gameObject()->SetActive(false);
    grid_[5]->gameObject()->SetActive(false);
    // E was selected when it was switched off, so the walk starts again from A. D is still usable,
    // but it lies straight below A and not to the right.
    grid_[0]->Select();
    EventSystem::current()->Navigate(MoveDirection::Right);
    EXPECT_EQ(SelectedName(), "A") << "nothing usable on the right";
    grid_[5]->gameObject()->SetActive(true);
    grid_[0]->navigation.mode = NavigationMode::Explicit;
    // An explicit link names its target, so A reaches F in the other row without a search by
    // position.
    grid_[0]->navigation.selectOnRight.reset(grid_[5]);
    EventSystem::current()->Navigate(MoveDirection::Right);
    EXPECT_EQ(SelectedName(), "F");
    grid_[3]->navigation.mode = NavigationMode::Vertical;  // D: up and down only
    grid_[3]->Select();
    // F is active again in D's own row, so it is the vertical mode that keeps the selection on D.
    EventSystem::current()->Navigate(MoveDirection::Right);
    EXPECT_EQ(SelectedName(), "D");
}

TEST_F(NavigationTest, UpAndDownVisitEveryRowOfAFormWhoseControlsSitOffCentre) {
    for (Button* b : grid_) b->gameObject()->SetActive(false);
    // A settings form: wide sliders and a list set right of centre, a small toggle left of it,
    // and centred buttons below; each row is one stop, whatever its control's width.
    struct Row {
        const char* name;
        Vec2 position, size;
    };
    // The hard row is AutoLock. From Language it is 80 up and 200 to the left, about 215 between
    // centres, while Effect is 160 straight up. A search by distance between centres would jump
    // over the toggle.
    const Row rows[] = {{"Music", {130, 300}, {520, 40}},   {"Ambient", {130, 220}, {520, 40}},
                        {"Effect", {130, 140}, {520, 40}},  {"AutoLock", {-70, 60}, {64, 64}},
                        {"Language", {130, -20}, {520, 64}}, {"Position", {0, -120}, {560, 80}},
                        {"Back", {0, -220}, {360, 80}}};
    Button* form[std::size(rows)] = {};
    for (std::size_t i = 0; i < std::size(rows); ++i)
        form[i] = MakeButton(canvas_, rows[i].name, rows[i].position, rows[i].size);
    form[std::size(rows) - 1]->Select();
    // The index is unsigned, so it is tested before it is lowered: the body runs from the row
    // above Back down to index 0 and stops without wrapping.
    for (std::size_t i = std::size(rows) - 1; i-- > 0;) {
        EventSystem::current()->Navigate(MoveDirection::Up);
        EXPECT_EQ(SelectedName(), rows[i].name);
    }
    for (std::size_t i = 1; i < std::size(rows); ++i) {
        EventSystem::current()->Navigate(MoveDirection::Down);
        EXPECT_EQ(SelectedName(), rows[i].name);
    }
}

TEST_F(NavigationTest, KeysMoveAndRepeatOnTheRealClockWhileGameTimeIsStopped) {
    // With the time scale at 0 game time stands still, so a repeat counted in game time would
    // never come.
    Time::setTimeScale(0);
    grid_[0]->Select();
    Key("rightArrow", 1);
    // The press itself moves at once, from A to B. This frame and the next 29 make up the half
    // second.
    Frames(1);
    EXPECT_EQ(SelectedName(), "B");
    Frames(29);  // 0.5 s held: the first repeat comes after the delay
    EXPECT_EQ(SelectedName(), "B");
    Frames(2);
    EXPECT_EQ(SelectedName(), "C");
    // Releasing the right arrow ends its repeat, so the next move comes from the down arrow alone,
    // from C to F.
    Key("rightArrow", 0);
    Key("downArrow", 1);
    Key("downArrow", 0);  // pressed and released within one frame still moves
    Frames(1);
    EXPECT_EQ(SelectedName(), "F");
}

TEST_F(NavigationTest, SubmitClicksTheSelectionAndAScriptDrivesIt) {
    int clicks = 0;
    grid_[3]->onClick.AddListener([&] { ++clicks; });
    grid_[0]->Select();
    // Frame numbers count from the start of the script. The arrow moves from A to D on frame 1,
    // and the presses on frames 3 and 5 each click D, so five frames play it to the end.
    ASSERT_TRUE(input::InputScript::Play(Json::parse(R"([
        {"frame": 1, "control": "<Keyboard>/downArrow", "value": 1},
        {"frame": 2, "control": "<Keyboard>/downArrow", "value": 0},
        {"frame": 3, "control": "<Keyboard>/enter", "value": 1},
        {"frame": 4, "control": "<Keyboard>/enter", "value": 0},
        {"frame": 5, "control": "<Gamepad>/buttonSouth", "value": 1}])")));
    Frames(5);
    EXPECT_EQ(SelectedName(), "D");
    EXPECT_EQ(clicks, 2) << "Enter, then the gamepad's south button";
}

TEST_F(NavigationTest, SelectionLookFollowsState) {
    Button* a = grid_[0];
    Graphic* g = a->targetGraphic.get();
    ASSERT_NE(g, nullptr);
    // Without a fade the tint reaches its new colour within the single frame each check waits.
    a->colors.fadeDuration = 0;
    a->Select();
    Frames(1);
    EXPECT_EQ(g->tint(), a->colors.selectedColor);
    a->interactable = false;
    Frames(1);
    EXPECT_EQ(g->tint(), a->colors.disabledColor);
    a->interactable = true;
    // The selection is cleared as well, since an enabled button that was still selected would show
    // the selected colour and not the normal one.
    EventSystem::current()->SetSelectedGameObject(nullptr);
    Frames(1);
    EXPECT_EQ(g->tint(), a->colors.normalColor);
    EXPECT_EQ(g->color, Color::White()) << "the tint leaves the colour that code sets alone";
}
