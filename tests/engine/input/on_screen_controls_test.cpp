/*
 * Drives on-screen controls from the pointer queue and from SDL mouse events, and checks what
 * arrives at the game's actions. A press passes through two stages: the control under the pointer
 * takes it in one frame, and the action bound to the virtual gamepad sees it at the input update
 * of the next. The tests therefore run two frames where they look at an action, and one where they
 * look at the control itself.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/on_screen_control.h"
#include "engine/input/on_screen_stick.h"
#include "engine/input/pointer.h"
#include "engine/input/sdl_input.h"
#include "support/ui_builders.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::input;
using namespace testing_support;

class OnScreenControlsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Attack has two bindings, so the on-screen button and the real mouse button can each
        // drive the same action.
        ASSERT_TRUE(InputSystem::LoadActionsFromJson(Json::parse(R"({"maps": [{"name": "Player", "actions": [
            {"name": "Move", "type": "Value", "valueType": "Vector2", "bindings": [{"path": "<Gamepad>/leftStick"}]},
            {"name": "Attack", "type": "Button", "bindings": [{"path": "<Gamepad>/buttonWest"},
                {"path": "<Mouse>/leftButton"}]}]}]})"), "test"));
        canvas_ = MakeCanvas();
    }
    // Only queues the event. Nothing reacts until a frame runs.
    void Pointer(PointerPhase phase, Vec2 screen) { Pointers::Queue({0, phase, screen, 0}); }
    InputAction& A(const char* n) { return *InputSystem::FindAction(n); }
    GameObject* canvas_ = nullptr;
};

TEST_F(OnScreenControlsTest, ButtonPressesTheVirtualGamepadControl) {
    GameObject* o = MakeImage(canvas_, "SkillButton_0", {600, -300}, {160, 160})->gameObject();
    o->AddComponent<OnScreenButton>()->controlPath = "<Gamepad>/buttonWest";
    std::vector<std::string> phases;
    A("Attack").started.Add([&](const CallbackContext&) { phases.push_back("started"); });
    A("Attack").canceled.Add([&](const CallbackContext&) { phases.push_back("canceled"); });
    Pointer(PointerPhase::Down, ScreenOf({600, -300}));
    Frames(1);
    EXPECT_TRUE(phases.empty()) << "the control changes at the next input update";
    Frames(1);
    EXPECT_EQ(phases, (std::vector<std::string>{"started"}));
    Pointer(PointerPhase::Up, ScreenOf({600, -300}));
    // Two frames again: one for the button to notice the release, one for the action to be
    // canceled.
    Frames(2);
    EXPECT_EQ(phases, (std::vector<std::string>{"started", "canceled"}));

    Pointer(PointerPhase::Down, ScreenOf({600, -300}));
    // The hold has to reach Attack first, or the check below would pass without a release.
    Frames(2);
    o->SetActive(false);  // a held button that goes away lets go
    Frames(1);
    EXPECT_FALSE(A("Attack").IsPressed());
}

TEST_F(OnScreenControlsTest, StickReadsItsOffsetAndReleasesToTheCentre) {
    GameObject* o = MakeImage(canvas_, "Joystick", {-600, -200}, {300, 300})->gameObject();
    GameObject* knob = MakeImage(o, "Knob", {0, 0}, {100, 100})->gameObject();
    auto* stick = o->AddComponent<OnScreenStick>();
    stick->movementRange = 100;
    stick->controlPath = "<Gamepad>/leftStick";
    Pointer(PointerPhase::Down, ScreenOf({-600 + 50, -200}));
    Frames(1);
    // The pointer is 50 to the right of the stick's centre and the range is 100, so the reading is
    // 50 / 100 = 0.5.
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0);
    Pointer(PointerPhase::Move, ScreenOf({-600, -200 + 300}));  // beyond the range: held at its edge
    Frames(1);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1);
    // The pointer went 300 up, but the knob stops at the range of 100, which is also why the axis
    // reads 1 and not 3.
    EXPECT_EQ(knob->GetComponent<ui::RectTransform>()->anchoredPosition(), (Vec2{0, 100}));
    Frames(1);
    EXPECT_EQ(A("Move").ReadVector2(), (Vec2{0, 1})) << "the virtual gamepad's left stick";
    Pointer(PointerPhase::Up, ScreenOf({-600, -200 + 300}));
    Frames(2);
    EXPECT_EQ(stick->Direction(), (Vec2{}));
    EXPECT_EQ(knob->GetComponent<ui::RectTransform>()->anchoredPosition(), (Vec2{}));
    EXPECT_EQ(A("Move").phase(), ActionPhase::Waiting);
}

TEST_F(OnScreenControlsTest, MousePressesOnTheInterfaceDoNotReachGameBindings) {
    MakeImage(canvas_, "Panel", {0, 0}, {400, 400});
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 480;  // the panel, in window pixels from the top-left
    m.button.y = 270;
    HandleSdlEvent(m);
    Frames(1);
    EXPECT_FALSE(A("Attack").IsPressed());
    // The button is let go before the second press, so that the press at (20, 20), away from the
    // panel, counts as a new one.
    m.type = SDL_MOUSEBUTTONUP;
    HandleSdlEvent(m);
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.x = 20;
    m.button.y = 20;
    HandleSdlEvent(m);
    Frames(1);
    EXPECT_TRUE(A("Attack").IsPressed());
}
