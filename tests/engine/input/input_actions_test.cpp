/*
 * Feeds key, mouse, gamepad, pointer and script input to the input system and checks which phases
 * and values its actions report. Input is queued first and reaches the actions when a frame runs,
 * so the tests queue, call Frames and then check. SetUp loads a small action map for each test,
 * and PhaseLog listens to an action and keeps the order of its phases. Towards the end a component
 * wired up through PlayerInput receives the same phases by method name, and the last test reads
 * the game's own action file in place of the small map.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/input/player_input.h"
#include "engine/input/pointer.h"
#include "engine/input/sdl_input.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::input;

namespace {
// Records every phase an action goes through, with its value.
struct PhaseLog {
    // Entry i here belongs to entry i of values; Note adds to both together.
    std::vector<std::string> phases;
    std::vector<Vec2> values;
    // The three callbacks keep the address of this log, so it must stay where it is for as long as
    // the action can fire.
    void Attach(InputAction& a) {
        a.started.Add([this](const CallbackContext& c) { Note("started", c); });
        a.performed.Add([this](const CallbackContext& c) { Note("performed", c); });
        a.canceled.Add([this](const CallbackContext& c) { Note("canceled", c); });
    }
    void Note(const char* p, const CallbackContext& c) {
        phases.push_back(p);
        values.push_back(c.value);
    }
    // Two entries give "started performed", with no space at either end; an empty log gives an
    // empty string.
    std::string joined() const {
        std::string s;
        for (auto& p : phases) s += (s.empty() ? "" : " ") + p;
        return s;
    }
};

// Each action covers one kind of binding: Move a four-key composite or a stick, Attack three
// buttons that can overlap, Skill_3 an analog trigger and Zoom a two-key axis.
const char* kActions = R"({"maps": [{"name": "Player", "actions": [
    {"name": "Move", "type": "Value", "valueType": "Vector2", "bindings": [
        {"composite": "2DVector", "up": "<Keyboard>/w", "down": "<Keyboard>/s", "left": "<Keyboard>/a", "right": "<Keyboard>/d"},
        {"path": "<Gamepad>/leftStick"}]},
    {"name": "Attack", "type": "Button", "bindings": [{"path": "<Keyboard>/j"}, {"path": "<Mouse>/leftButton"},
        {"path": "<Gamepad>/buttonWest"}]},
    {"name": "Skill_3", "type": "Button", "bindings": [{"path": "<Gamepad>/rightTrigger"}]},
    {"name": "Zoom", "type": "Value", "valueType": "Axis", "bindings": [
        {"composite": "1DAxis", "negative": "<Keyboard>/q", "positive": "<Keyboard>/e"}]}]}]})";
}  // namespace

class InputActionsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its actions.
        ASSERT_TRUE(InputSystem::LoadActionsFromJson(Json::parse(kActions), "test"));
    }
    // The name must be one of the loaded actions, because the result is returned as a reference.
    InputAction& A(const char* name) {
        InputAction* a = InputSystem::FindAction(name);
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }
    // Only queues the change; actions see it in the next Frames call.
    void Key(const char* control, float v) { InputSystem::QueueControl(InputSystem::keyboard(), control, v); }
};

TEST_F(InputActionsTest, ButtonStartsAndPerformsOnPressAndCancelsOnRelease) {
    PhaseLog log;
    log.Attach(A("Attack"));
    Key("j", 1);
    Frames(1);
    EXPECT_EQ(log.joined(), "started performed");
    EXPECT_TRUE(A("Attack").IsPressed());
    EXPECT_TRUE(A("Attack").WasPressedThisFrame());
    Frames(3);
    EXPECT_EQ(log.joined(), "started performed") << "holding fires nothing more";
    Key("j", 0);
    Frames(1);
    EXPECT_EQ(log.joined(), "started performed canceled");
    EXPECT_TRUE(A("Attack").WasReleasedThisFrame());
    // After a cancel the action is back in Waiting, ready for the next press.
    EXPECT_EQ(A("Attack").phase(), ActionPhase::Waiting);
}

TEST_F(InputActionsTest, PressAndReleaseInOneFrameGiveEveryPhase) {
    PhaseLog log;
    log.Attach(A("Attack"));
    // Both changes must be handled in order within the frame. If only the last value counted, a
    // quick tap would leave no trace.
    Key("j", 1);
    Key("j", 0);
    Frames(1);
    EXPECT_EQ(log.joined(), "started performed canceled");
}

// A map switched off (a panel is open) ends what it held at the next input phase and starts
// nothing; switched on again, a held stick moves at once, but a button held all along is no new
// press until it is let go.
TEST_F(InputActionsTest, ASwitchedOffMapRestsItsActionsAndAButtonHeldThroughIsNoNewPress) {
    PhaseLog attack, move;
    attack.Attach(A("Attack"));
    move.Attach(A("Move"));
    Key("j", 1);
    Key("d", 1);
    Frames(1);
    // J and D are still down here and no release is queued until later, so the cancels that follow
    // come from the switch alone.
    InputSystem::SetMapEnabled("Player", false);
    EXPECT_FALSE(InputSystem::MapEnabled("Player"));
    EXPECT_EQ(attack.joined(), "started performed") << "nothing fires inside the call";
    Frames(1);
    EXPECT_EQ(attack.joined(), "started performed canceled");
    EXPECT_EQ(move.joined(), "started performed canceled");
    // The device still records W while the map is off. That is why Move can start from the held
    // keys as soon as the map is on again.
    Key("w", 1);
    Frames(2);
    EXPECT_EQ(move.joined(), "started performed canceled") << "a switched-off map starts nothing";

    InputSystem::SetMapEnabled("Player", true);
    Frames(1);
    EXPECT_EQ(move.joined(), "started performed canceled started performed") << "the held keys move again";
    EXPECT_EQ(attack.joined(), "started performed canceled") << "J was held through: no second attack";
    // The release gets a frame of its own, so the next press counts as fresh.
    Key("j", 0);
    Frames(1);
    Key("j", 1);
    Frames(1);
    EXPECT_EQ(attack.joined(), "started performed canceled started performed") << "a fresh press attacks";
}

TEST_F(InputActionsTest, TwoBindingsHeldTogetherReleaseOnlyWhenBothAreUp) {
    PhaseLog log;
    log.Attach(A("Attack"));
    Key("j", 1);
    InputSystem::QueueControl(InputSystem::virtualGamepad(), "buttonWest", 1);
    Frames(1);
    // The gamepad button still holds Attack, so letting go of the key alone must not cancel it.
    Key("j", 0);
    Frames(1);
    EXPECT_EQ(log.joined(), "started performed");
    InputSystem::QueueControl(InputSystem::virtualGamepad(), "buttonWest", 0);
    Frames(1);
    EXPECT_EQ(log.joined(), "started performed canceled");
}

TEST_F(InputActionsTest, VectorCompositePerformsOnEveryChangeAndNormalisesDiagonals) {
    PhaseLog log;
    log.Attach(A("Move"));
    Key("d", 1);
    Frames(1);
    Key("w", 1);
    Frames(1);
    // D goes up before W, and the two are handled one after the other, so Move passes through W
    // alone before it comes to rest.
    Key("d", 0);
    Key("w", 0);
    Frames(1);
    // D down gives started and performed (values 0 and 1), W down performed (2), D up performed
    // with W alone (3), and W up canceled.
    EXPECT_EQ(log.joined(), "started performed performed performed canceled");
    EXPECT_EQ(log.values[1], (Vec2{1, 0}));
    // Right and up together would be (1, 1), of length 1.414; scaled to length 1, each part is
    // 0.7071.
    EXPECT_NEAR(log.values[2].x, 0.7071f, 1e-3f);
    EXPECT_NEAR(log.values[2].y, 0.7071f, 1e-3f);
    EXPECT_EQ(log.values[3], (Vec2{0, 1})) << "d released first";
    EXPECT_EQ(A("Move").ReadVector2(), (Vec2{}));
}

TEST_F(InputActionsTest, AxisCompositeAndTriggerPressPoint) {
    Key("q", 1);
    Frames(1);
    EXPECT_FLOAT_EQ(A("Zoom").ReadFloat(), -1);
    // Q is still held, so the axis is -1 + 1 = 0.
    Key("e", 1);
    Frames(1);
    EXPECT_FLOAT_EQ(A("Zoom").ReadFloat(), 0) << "both ends cancel out";

    PhaseLog log;
    log.Attach(A("Skill_3"));
    // The press point lies somewhere between 0.3 and 0.8; the test does not pin it down further.
    InputSystem::QueueControl(InputSystem::virtualGamepad(), "rightTrigger", 0.3f);
    Frames(1);
    EXPECT_EQ(log.joined(), "") << "a light pull stays under the press point";
    InputSystem::QueueControl(InputSystem::virtualGamepad(), "rightTrigger", 0.8f);
    Frames(1);
    EXPECT_EQ(log.joined(), "started performed");
}

TEST_F(InputActionsTest, EventsBuiltFromTheCurrentGamepadStateDoNotUndoEachOther) {
    // Two on-screen buttons pressed in the same frame each write one control into a copy of the
    // state: both presses must arrive.
    InputAction& skill = A("Skill_3");
    InputAction& attack = A("Attack");
    auto first = InputEvent::FromState(InputSystem::currentGamepad());
    first.Write("buttonWest", 1);
    // Taken before the first event is queued, so this copy still holds buttonWest at 0. Were the
    // whole copy applied, it would undo the first press; only the control that was written may
    // count.
    auto second = InputEvent::FromState(InputSystem::currentGamepad());
    second.Write("rightTrigger", 1);
    InputSystem::QueueEvent(first);
    InputSystem::QueueEvent(second);
    Frames(1);
    EXPECT_TRUE(attack.IsPressed());
    EXPECT_TRUE(skill.IsPressed());
}

TEST_F(InputActionsTest, ScriptDrivesActionsByFrameAndHandsThemBack) {
    PhaseLog attack, move;
    attack.Attach(A("Attack"));
    move.Attach(A("Move"));
    // Frame 1 is the first frame after Play. The entry for frame 5 stands before the one for frame
    // 4, so entries must play by frame number and not by their place in the list.
    ASSERT_TRUE(InputScript::Play(Json::parse(R"({"events": [
        {"frame": 2, "action": "Attack", "value": 1},
        {"frame": 2, "action": "Attack", "value": 0},
        {"frame": 3, "action": "Move", "value": [0, -1]},
        {"frame": 5, "action": "Move", "value": null},
        {"frame": 4, "control": "<Keyboard>/j", "value": 1}]})")));
    Frames(1);
    EXPECT_EQ(attack.joined(), "");
    Frames(1);
    EXPECT_EQ(attack.joined(), "started performed canceled");
    Frames(1);
    EXPECT_EQ(move.joined(), "started performed");
    EXPECT_EQ(A("Move").ReadVector2(), (Vec2{0, -1}));
    Frames(1);
    // Attack's scripted value ended at 0 in frame 2, and its key works again without a null entry
    // to hand it back.
    EXPECT_EQ(attack.joined(), "started performed canceled started performed") << "the key drives it again";
    Frames(1);
    // The null of frame 5 ends the scripted value, and with no key or stick held Move falls back
    // to rest.
    EXPECT_EQ(move.joined(), "started performed canceled") << "handed back to its (idle) bindings";
    EXPECT_FALSE(InputScript::playing());
}

TEST_F(InputActionsTest, BadScriptEntriesAreReportedAndTheRestStillPlays) {
    LogCapture log;
    // The script may also be a bare list of events. The first entry lacks the angle brackets
    // around the device and the second names an unknown pointer phase. Play returns false because
    // of them, yet still plays the third.
    EXPECT_FALSE(InputScript::Play(Json::parse(R"([
        {"frame": 1, "control": "Keyboard/j", "value": 1},
        {"frame": 1, "pointer": "sideways", "position": [0, 0]},
        {"frame": 1, "action": "Attack", "value": 1}])")));
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    Frames(1);
    EXPECT_TRUE(A("Attack").IsPressed());
}

// Positions written for another screen size land on the same spot of this screen (960x540 here).
TEST_F(InputActionsTest, ScriptPointersWrittenForAnotherScreenAreScaledToThisOne) {
    // Drops pointers queued earlier, so the one found below must come from the script.
    input::Pointers::Clear();
    ASSERT_TRUE(InputScript::Play(Json::parse(R"({"screen": [1920, 1080], "events": [
        {"frame": 1, "pointer": "down", "position": [480, 270]}]})")));
    // Runs the script's own step instead of a whole frame, so the test can take the queued pointer
    // itself.
    InputScript::Tick();
    auto queued = input::Pointers::Take();
    ASSERT_EQ(queued.size(), 1u);
    // x is 480 * 960 / 1920 = 240. y is 270 * 540 / 1080 = 135 from the top, which is 540 - 135 =
    // 405 from the bottom.
    EXPECT_EQ(queued[0].position, (Vec2{240, 405}));  // y up from the bottom
    LogCapture log;
    // A width of 0 gives no scale to divide by, so Play refuses the script.
    EXPECT_FALSE(InputScript::Play(Json::parse(R"({"screen": [0, 1080], "events": []})")));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(InputActionsTest, BadControlPathsInActionDataAreReported) {
    LogCapture log;
    EXPECT_FALSE(InputSystem::LoadActionsFromJson(Json::parse(R"({"maps": [{"name": "P", "actions": [
        {"name": "X", "type": "Button", "bindings": [{"path": "<Joystick>/trigger"}]}]}]})"), "bad"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "bad control path '<Joystick>/trigger'"));
}

TEST_F(InputActionsTest, ActionsKeepTheirCallbacksWhenTheFileIsReadAgain) {
    PhaseLog log;
    log.Attach(A("Attack"));
    // The log was attached before this second load, so a reload must keep the action's callbacks
    // and not start with empty ones.
    ASSERT_TRUE(InputSystem::LoadActionsFromJson(Json::parse(kActions), "again"));
    Key("j", 1);
    Frames(1);
    EXPECT_EQ(log.joined(), "started performed");
}

TEST_F(InputActionsTest, FailingCallbackIsLoggedAndOthersStillRun) {
    LogCapture log;
    int reached = 0;
    // Added first, so the counting callback runs only if this throw is caught for each callback
    // separately.
    A("Attack").started.Add([](const CallbackContext&) { throw std::runtime_error("boom"); });
    A("Attack").started.Add([&](const CallbackContext&) { ++reached; });
    Key("j", 1);
    Frames(1);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "boom"));
}

TEST_F(InputActionsTest, SdlKeysAndMouseButtonsBecomeControls) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_j;
    HandleSdlEvent(e);
    Frames(1);
    EXPECT_TRUE(A("Attack").IsPressed());
    e.type = SDL_KEYUP;
    HandleSdlEvent(e);
    e.type = SDL_KEYDOWN;
    // The up event before this has released J. Were the repeat taken as a press, Attack would be
    // held again after the frame.
    e.key.repeat = 1;  // key repeat is not a new press
    HandleSdlEvent(e);
    Frames(1);
    EXPECT_FALSE(A("Attack").IsPressed());

    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 10;
    m.button.y = 10;
    HandleSdlEvent(m);
    Frames(1);
    EXPECT_TRUE(A("Attack").IsPressed()) << "nothing of the interface under the mouse";
    EXPECT_STREQ(KeyControlName(SDLK_UP), "upArrow");
    EXPECT_STREQ(KeyControlName(SDLK_5), "5");
}

namespace {
// Stands in for a game component whose handler is named in template data, and notes each call as
// phase, x and action name.
class MoveReceiver : public Component {
public:
    std::vector<std::string> calls;
    void OnMoveInput(const CallbackContext& c) {
        // x is cut to an int so the text stays short: D held gives "started:1:Move", and after
        // release x is 0.
        calls.push_back(std::string(c.started() ? "started" : c.performed() ? "performed" : "canceled") + ":" +
                        std::to_string(static_cast<int>(c.ReadValue<Vec2>().x)) + ":" + c.actionName());
    }
};
MIMIC_REGISTER(MoveReceiver) { type.method("OnMoveInput", &MoveReceiver::OnMoveInput); }
}  // namespace

TEST_F(InputActionsTest, PlayerInputRoutesEveryPhaseToWiredMethodsWhileEnabled) {
    // The entry finds its receiver by the template's local id 2, and "dynamic" passes it the
    // callback context of the action.
    WriteData("templates/Hero.json", R"({"root": {"name": "Hero", "id": 1, "components": [
        {"type": "MoveReceiver", "id": 2},
        {"type": "PlayerInput", "id": 3, "fields": {"actionEvents": [
            {"action": "Move", "event": [{"target": 2, "method": "OnMoveInput", "dynamic": true}]}]}}]}})");
    auto t = AssetStore::Load<Template>("templates/Hero.json");
    GameObject* hero = Instantiate(*t, Vec3{});
    auto* receiver = hero->GetComponent<MoveReceiver>();
    Key("d", 1);
    Frames(1);
    Key("d", 0);
    Frames(1);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"started:1:Move", "performed:1:Move", "canceled:0:Move"}));
    // D goes down again after this and would start Move, so a count still at 3 shows that a
    // disabled PlayerInput forwards nothing.
    hero->GetComponent<PlayerInput>()->setEnabled(false);
    Key("d", 1);
    Frames(1);
    EXPECT_EQ(receiver->calls.size(), 3u);
}

TEST_F(InputActionsTest, TheGameActionFileHasEveryNamedActionWithItsSlotDigit) {
    UseRealAssets();
    // Drops the small map loaded in SetUp, so the names below have to come from the game's file.
    InputSystem::Reset();
    for (const char* name : {"Move", "Attack", "Action", "Avatar", "Skip", "Skill_0", "Skill_1", "Skill_2", "Skill_3",
                             "Skill_4", "UI/Navigate", "UI/Submit", "UI/Cancel"}) {
        InputAction* a = InputSystem::FindAction(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->bindings().empty()) << name;
    }
    for (int slot = 0; slot < 5; ++slot) {
        std::string name = InputSystem::FindAction("Skill_" + std::to_string(slot))->name();
        // "Skill_" is six characters long, so index 6 is the digit: for Skill_3, '3' - '0' is 3.
        // This holds for one-digit slots only.
        EXPECT_EQ(name[6] - '0', slot) << "the handler reads the slot from the seventh character";
    }
    EXPECT_TRUE(InputSystem::FindAction("Move")->isVector());
}
