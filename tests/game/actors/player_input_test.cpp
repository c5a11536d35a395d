/*
 * Checks how the hero's input handler turns input into movement, aim, lock-on and skill use. Input
 * comes in three ways: Send calls a handler method directly with a made-up callback, bus messages
 * imitate pointer gestures, and the joystick test queues pointer events through a real on-screen
 * stick. ScriptedHero cuts the path just before a skill runs, so slot choice can be tested without
 * real skills. Tests that need a fresh hero per case rebuild world and scene inside their loop.
 * LongPressTest stands apart, with its own action map and press counters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor_fixture.h"
#include "engine/core/lifecycle.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/actors/input/player_input_handler.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/skills/simple_movers.h"
#include "game/dungeon/generator/room_generators.h"
#include "game/gamedata/game_setting_manager.h"
#include "support/ui_builders.h"

using namespace engine;
using engine::input::ActionPhase;
using engine::input::ActionType;
using engine::input::CallbackContext;
using engine::input::InputAction;
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgKey;
using MsgFramework::MsgTopic;

namespace {

constexpr int kEnemyLayer = 7;

// Replaces the two virtual steps behind a skill press. With real false the check returns ready and
// the firing is merely recorded by slot index; with real true both go to the base class, so the
// skill runs its own course.
class ScriptedHero : public PlayerInputHandler {
public:
    bool ready = true;
    bool real = false;  // the skills' own check and firing
    std::vector<int> fired;

protected:
    bool SkillCheck(Skill& skill) override { return real ? PlayerInputHandler::SkillCheck(skill) : ready; }
    void SkillExcute(Skill& skill) override {
        if (real) {
            PlayerInputHandler::SkillExcute(skill);
            return;
        }
        for (size_t i = 0; i < _skillInputs.size(); ++i)
            if (_skillInputs[i].get() == &skill) fired.push_back(static_cast<int>(i));
    }
};

class PlayerInputTest : public testing_support::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        GameSettingManager::ResetForTests();
        MsgCore<bool>::ClearForTests();
        MsgCore<ui::PointerEventData>::ClearForTests();
    }
    void TearDown() override {
        MsgCore<bool>::ClearForTests();
        MsgCore<ui::PointerEventData>::ClearForTests();
        ActorTest::TearDown();
    }
    // Puts the handler on a Player with skills Skill_0 to Skill_4 by default. The layer mask (1 <<
    // 7 = 128) and the slots are filled before the first frame, so the handler starts with them in
    // place.
    ScriptedHero* Hero(int skills = 5) {
        player = Spawn<StateMachine::Player>("Player", {.type = "Player"});
        auto* h = player->gameObject()->AddComponent<ScriptedHero>();
        h->targetLayer = 1 << kEnemyLayer;
        for (int i = 0; i < skills; ++i) {
            GameObject* o = World::CreateGameObject("Skill_" + std::to_string(i));
            h->_skillInputs.emplace_back(o->AddComponent<Skill>());
        }
        Frames(1);
        return h;
    }
    // A bare body with a collider on the enemy layer and no Actor, which is enough for the lock-on
    // search. The caller runs a frame and syncs physics before searching.
    GameObject* Monster(Vec2 at) {
        GameObject* o = World::CreateGameObject("Monster");
        o->setLayer(kEnemyLayer);
        o->setPosition({at.x, at.y, 0});
        o->AddComponent<CircleCollider2D>()->radius = 0.2f;
        return o;
    }
    // The context points at a local action, so it is valid during the call and no longer.
    static void Send(PlayerInputHandler* h, void (PlayerInputHandler::*method)(const CallbackContext&), const char* action,
                     ActionPhase phase, Vec2 value = {1, 0}) {
        InputAction a("Player", action, ActionType::Button, false);
        (h->*method)(CallbackContext{&a, phase, value, ""});
    }
    // Adds a listener at each call and returns the member it writes to, so a reference taken early
    // shows later messages. A loop must clear both the bus and active before calling it again, or
    // one message would be logged twice.
    std::vector<bool>& ActiveLog() {
        MsgCore<bool>::Listen(MsgKey::Build(MsgTopic::Skill, MsgEvent::Active, "Player4"), this, 1,
                              [this](const bool& v) { active.push_back(v); });
        return active;
    }
    StateMachine::Player* player = nullptr;
    std::vector<bool> active;
};

// The slot is the digit at index 6: "Skill_2"[6] is '2'. Sending all three phases and expecting
// {2} also shows that one press fires once.
TEST_F(PlayerInputTest, SkillSlotComesFromTheSeventhCharacterOfTheActionName) {
    struct Case {
        const char* action;
        int skills;
        std::vector<int> fired;
    };
    const Case cases[] = {
        {"Skill_2", 5, {2}},
        {"Skill_7", 4, {}},  // beyond the list
        {"Skill_x", 5, {}},  // not a digit
        {"Move", 5, {}},     // too short to have a seventh character
        {"", 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        engine::Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        ScriptedHero* h = Hero(c.skills);
        Send(h, &PlayerInputHandler::OnSkillInput, c.action, ActionPhase::Started);
        Send(h, &PlayerInputHandler::OnSkillInput, c.action, ActionPhase::Performed);
        Send(h, &PlayerInputHandler::OnSkillInput, c.action, ActionPhase::Canceled);
        EXPECT_EQ(h->fired, c.fired);
    }
}

// Releasing the hold-to-channel slot ends a running channel; it never revives, unfreezes or
// un-stuns the hero, and the progress bar is told to close either way.
TEST_F(PlayerInputTest, ChannelReleaseOnlyEndsARunningChannel) {
    struct Case {
        const char* state;
        const char* after;
        size_t published;  // leaving the channel closes the bar as well
    };
    for (const Case& c : {Case{"SkillLoop", "Idle", 2}, Case{"Die", "Die", 1}, Case{"Wait", "Wait", 1},
                          Case{"Vertigo", "Vertigo", 1}, Case{"Run", "Run", 1},
                          Case{"Skill", "Skill", 1}}) {  // another skill's lead-in: this release fired nothing
        SCOPED_TRACE(c.state);
        engine::Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        ResetServices();
        ScriptedHero* h = Hero();
        // Keeps the release from firing a skill, so a state change can come from the release
        // alone.
        h->ready = false;
        std::vector<float> progress;
        MsgCore<float>::Listen(MsgKey::Build(MsgTopic::Skill, MsgEvent::ProgressComplete, player->gameObject()->name()), this, 2,
                               [&progress](const float& v) { progress.push_back(v); });
        player->ChgState(c.state);
        Send(h, &PlayerInputHandler::OnSkillInput, "Skill_3", ActionPhase::Canceled);
        EXPECT_EQ(Current(player), c.after);
        // Each entry must be 0, the value that closes the bar: SkillLoop gives {0, 0}, one from
        // the release and one from leaving the state.
        EXPECT_EQ(progress, std::vector<float>(c.published, 0.0f));
    }
}

// Turning input off hides the stored move instead of erasing it: GetMove reads (0, 0) while off
// and (0, 1) again after Working(true), with no new input in between. Aim and attack are not
// hidden.
TEST_F(PlayerInputTest, InputOffKeepsLookAndAttackAndStopsMovesSkillsAndAvatar) {
    ScriptedHero* h = Hero();
    std::vector<std::string> sent;
    for (MsgEvent e : {MsgEvent::Action, MsgEvent::Skip, MsgEvent::Avatar})
        MsgCore<float>::Listen(MsgKey::Build(MsgTopic::Input, e), this, static_cast<int>(e),
                               [&sent, e](const float&) { sent.push_back(std::to_string(static_cast<int>(e))); });
    Send(h, &PlayerInputHandler::OnMoveInput, "Move", ActionPhase::Performed, {0, 1});
    Send(h, &PlayerInputHandler::OnAttackInput, "Attack", ActionPhase::Performed);
    h->Working(false);
    EXPECT_EQ(h->GetMove(), (Vec2{0, 0}));
    EXPECT_EQ(h->GetLastMove(), (Vec2{0, 0}));
    EXPECT_EQ(h->GetLook(), (Vec2{0, 1}));
    EXPECT_TRUE(h->GetInputAttack());
    Send(h, &PlayerInputHandler::OnSkillInput, "Skill_0", ActionPhase::Started);
    for (auto m : {&PlayerInputHandler::OnActionInput, &PlayerInputHandler::OnSkipInput, &PlayerInputHandler::OnAvatarInput})
        Send(h, m, "Button", ActionPhase::Started);
    EXPECT_TRUE(h->fired.empty());
    EXPECT_TRUE(sent.empty());
    h->Working(true);
    EXPECT_EQ(h->GetMove(), (Vec2{0, 1}));
    for (auto m : {&PlayerInputHandler::OnActionInput, &PlayerInputHandler::OnSkipInput, &PlayerInputHandler::OnAvatarInput})
        Send(h, m, "Button", ActionPhase::Started);
    EXPECT_EQ(sent.size(), 3u);
}

// With the hero at the origin the 24 x 11 box reaches 12 to each side and 5.5 up and down. The
// monster at distance 3 beats the one at 5, and the one at x = 13 stays out even with its radius
// of 0.2 (12.8 > 12).
TEST_F(PlayerInputTest, LockOnTakesTheNearestInItsBox) {
    ScriptedHero* h = Hero();
    auto& log = ActiveLog();
    EXPECT_FALSE(h->LockNear());
    EXPECT_TRUE(log.empty());
    Monster({5, 0});
    GameObject* near = Monster({0, -3});
    Monster({13, 0});  // outside the 24 x 11 box
    Frames(1);
    // Positions set on the objects must reach the physics world before the box is searched.
    Physics2D::SyncTransforms();
    EXPECT_TRUE(h->LockNear());
    EXPECT_TRUE(h->Looking());
    EXPECT_EQ(h->_lookTarget.get(), near);
    Frames(2);
    EXPECT_NEAR(h->GetLook().y, -1, 1e-5);
    // Moving while locked changes the movement but not the aim.
    Send(h, &PlayerInputHandler::OnMoveInput, "Move", ActionPhase::Performed, {1, 0});
    EXPECT_EQ(h->GetMove(), (Vec2{1, 0}));
    EXPECT_NEAR(h->GetLook().y, -1, 1e-5);
    EXPECT_EQ(log, std::vector<bool>{true});

    // A box without width finds nothing, although the monsters are still there.
    h->size = {0, 11};
    EXPECT_FALSE(h->LockNear());
}

// Two monsters stand at 2 and 4. Losing the nearer one moves the lock on when EnemyDeadAutoLock is
// set, which publishes true a second time, and otherwise ends it with false. Losing the last one
// leaves no lock in either mode.
TEST_F(PlayerInputTest, LockedMonsterGoneRelocksOrEnds) {
    for (bool autoLock : {true, false}) {
        SCOPED_TRACE(autoLock);
        engine::Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        ResetServices();
        // ActiveLog registers again in each round; without this the listener of the round before
        // could log too.
        MsgCore<bool>::ClearForTests();
        active.clear();
        GameSettingManager::instance().settings.EnemyDeadAutoLock = autoLock;
        ScriptedHero* h = Hero();
        auto& log = ActiveLog();
        GameObject* first = Monster({2, 0});
        GameObject* second = Monster({4, 0});
        Frames(1);
        Physics2D::SyncTransforms();
        ASSERT_TRUE(h->LockNear());
        engine::Destroy(first);
        Frames(3);
        if (autoLock) {
            EXPECT_EQ(h->_lookTarget.get(), second);
            EXPECT_EQ(log, (std::vector<bool>{true, true}));
        } else {
            EXPECT_FALSE(h->Looking());
            EXPECT_EQ(log, (std::vector<bool>{true, false}));
        }
        engine::Destroy(second);
        Frames(3);
        EXPECT_FALSE(h->Looking());
        EXPECT_EQ(log.back(), false);
    }
}

// A tap of the channel key (pressed and released within the lead-in) ends the channel before it
// starts: nothing is spawned and the hero is free again at once.
TEST_F(PlayerInputTest, AChannelTapDuringTheLeadInCancelsTheChannel) {
    struct Case {
        const char* name;
        int releaseAfterFrames;  // the lead-in lasts 0.25 s, the channel 1 s
        bool spawned;
    };
    // At 60 frames a second the lead-in ends near frame 15 and the channel near frame 75, so
    // releases at 4, 30 and 120 frames fall before, inside and after the channel.
    const Case cases[] = {{"tap in the lead-in", 4, false}, {"release in the channel", 30, false}, {"held to the end", 120, true}};
    WriteData("templates/Catcher.json", R"({"root": {"id": 1, "name": "Catcher"}})");
    WriteData("data/skill/Channel.json", R"({"type": "SkillDefine", "fields": {"excuteTime": 1,
        "skills": [{"animationName": "Skill", "skillPrefab": "templates/Catcher.json"}]}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        ResetServices();
        ScriptedHero* h = Hero(0);
        h->real = true;
        // Slots 0 to 2 stay empty, so that the channel skill sits at index 3, where the action
        // name "Skill_3" points.
        h->_skillInputs.resize(4);
        GameObject* slot = World::CreateGameObject("Skill_3");
        slot->SetParent(player->gameObject(), false);
        Skill* channel = slot->AddComponent<Skill>();
        channel->SkillSetData = AssetStore::Load<SkillDefine>("data/skill/Channel.json");
        h->_skillInputs[3].reset(channel);
        Frames(2);
        Send(h, &PlayerInputHandler::OnSkillInput, "Skill_3", ActionPhase::Started);
        EXPECT_EQ(Current(player), "Skill");
        Frames(c.releaseAfterFrames);
        Send(h, &PlayerInputHandler::OnSkillInput, "Skill_3", ActionPhase::Canceled);
        if (!c.spawned) {
            EXPECT_EQ(Current(player), "Idle");
        }
        // Long enough for a channel that had wrongly kept running to finish: 4 + 120 frames is
        // well past 75, so a missing Catcher means that the channel was really ended.
        Frames(120);
        EXPECT_EQ(Current(player), "Idle");
        EXPECT_EQ(GameObject::FindByName("Catcher(Clone)") != nullptr, c.spawned);
    }
}

// However the locked monster leaves play (it falls, it is switched off, it is destroyed), the lock
// moves to a live one; once none is left it lets go and the aim follows the hero's moves again.
TEST_F(PlayerInputTest, ALockOnlyHoldsLiveActors) {
    for (const char* how : {"falls", "switched off", "destroyed"}) {
        SCOPED_TRACE(how);
        engine::Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        ResetServices();
        GameSettingManager::instance().settings.EnemyDeadAutoLock = true;
        ScriptedHero* h = Hero();
        // A real Enemy rather than Monster(), since falling goes through an actor's Damage; its
        // layer must be set by hand to match targetLayer. At distance 2 it is locked before the
        // live one at 5.
        auto* near = Spawn<Enemy>("Near", {}, {2, 0, 0});
        near->gameObject()->setLayer(kEnemyLayer);
        GameObject* live = Monster({5, 0});
        Frames(1);
        Physics2D::SyncTransforms();
        ASSERT_TRUE(h->LockNear());
        ASSERT_EQ(h->_lookTarget.get(), near->gameObject());
        const std::string name = how;
        if (name == "falls") near->Damage(nullptr, 999, 0);
        if (name == "switched off") near->gameObject()->SetActive(false);
        if (name == "destroyed") engine::Destroy(near->gameObject());
        Frames(3);
        EXPECT_TRUE(h->Looking());
        EXPECT_EQ(h->_lookTarget.get(), live);
        // A fallen actor's body is never picked, even with a collider left on.
        if (name == "falls") {
            // Switching the colliders on again puts the body back within reach of the search,
            // nearer than live, so choosing live shows that the actor's state counts as well as
            // its distance.
            for (auto* c : near->gameObject()->GetComponents<Collider2D>()) c->setEnabled(true);
            Physics2D::SyncTransforms();
            EXPECT_TRUE(h->LockNear());
            EXPECT_EQ(h->_lookTarget.get(), live);
        }
        // Sent while still locked, so the move is stored without turning the aim; it shows in
        // GetLook once the target is gone.
        Send(h, &PlayerInputHandler::OnMoveInput, "Move", ActionPhase::Performed, {0, 1});
        engine::Destroy(live);
        Frames(3);
        EXPECT_FALSE(h->Looking());
        EXPECT_EQ(h->GetLook(), (Vec2{0, 1})) << "the aim follows the move again";
    }
}

// The camera moves against the drag and is clamped to 0..10 on both axes: from (5, 5) a delta of
// (10, -3) gives (-5, 8), clamped to (0, 8). Without a generator the box has no size, so the
// result falls to (0, 0). z keeps its -10.
TEST_F(PlayerInputTest, MapDragStopsFollowingAndClampsToTheBox) {
    struct Case {
        bool generator;
        Vec2 delta;
        Vec2 expected;
    };
    const Case cases[] = {
        {true, {-2, 1}, {7, 4}},
        {true, {10, -3}, {0, 8}},
        {true, {-20, 0}, {10, 5}},
        {false, {-2, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        engine::Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        ResetServices();
        ScriptedHero* h = Hero();
        GameObject* camera = World::CreateGameObject("MapCamera");
        camera->setTag("MapCamera");
        camera->setPosition({5, 5, -10});
        auto* follow = camera->AddComponent<Basic::Behavior::FollowPlayer>();
        follow->isFollow = false;
        if (c.generator) World::CreateGameObject("Map")->AddComponent<BFSMapGenerator>()->_boxSize = 10;
        ui::PointerEventData e;
        e.delta = c.delta;
        // No frame runs between this and the check, so the drag message alone can have cleared it.
        follow->isFollow = true;
        MsgCore<ui::PointerEventData>::Invoke(MsgTopic::Input, MsgEvent::MapDrag, e);
        EXPECT_FALSE(follow->isFollow);
        EXPECT_EQ(camera->position(), (Vec3{c.expected.x, c.expected.y, -10}));
        (void)h;
    }
}

// A drag with no stick to read leaves the move as it is, while a pointer release still ends it and
// keeps (0, 1) as the last move.
TEST_F(PlayerInputTest, PointerGesturesWithoutAJoystickAreIgnored) {
    ScriptedHero* h = Hero();
    Send(h, &PlayerInputHandler::OnMoveInput, "Move", ActionPhase::Performed, {0, 1});
    ui::PointerEventData e;
    MsgCore<ui::PointerEventData>::Invoke(MsgTopic::Input, MsgEvent::PointerDrag, e);
    EXPECT_EQ(h->GetMove(), (Vec2{0, 1}));
    MsgCore<ui::PointerEventData>::Invoke(MsgTopic::Input, MsgEvent::PointerUp, e);
    EXPECT_EQ(h->GetMove(), (Vec2{0, 0}));
    EXPECT_EQ(h->GetLastMove(), (Vec2{0, 1}));
    // Switched off, it no longer hears the bus.
    Send(h, &PlayerInputHandler::OnMoveInput, "Move", ActionPhase::Performed, {1, 0});
    h->setEnabled(false);
    MsgCore<ui::PointerEventData>::Invoke(MsgTopic::Input, MsgEvent::PointerUp, e);
    h->setEnabled(true);
    EXPECT_EQ(h->GetMove(), (Vec2{1, 0}));
}

// Follows the whole chain: detector, on-screen button, gamepad control, Attack action, then the
// two counters. The button's path must equal the action's binding, or no press would arrive.
class LongPressTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(input::InputSystem::LoadActionsFromJson(Json::parse(R"({"maps": [{"name": "Player", "actions": [
            {"name": "Attack", "type": "Button", "bindings": [{"path": "<Gamepad>/buttonWest"}]}]}]})"),
                                                            "test"));
        input::InputAction* attack = input::InputSystem::FindAction("Attack");
        attack->started.Add([this](const CallbackContext&) { ++presses; });
        attack->canceled.Add([this](const CallbackContext&) { ++releases; });
        GameObject* o = World::CreateGameObject("Button");
        o->AddComponent<MyOnScreenButton>()->m_ControlPath = "<Gamepad>/buttonWest";
        detector = o->AddComponent<LongPressDetector>();
        Frames(1);
    }
    LongPressDetector* detector = nullptr;
    int presses = 0, releases = 0;
};

TEST_F(LongPressTest, RepeatsOnlyOnceTheHoldReachesItsTime) {
    struct Case {
        float timeRequired;
        int frames;
        int repeats;
    };
    for (const Case& c : {Case{2, 114, 0}, Case{2, 120, 1}, Case{2, 300, 2}, Case{0, 120, 0}, Case{-1, 120, 0}}) {
        SCOPED_TRACE(c.frames);
        presses = releases = 0;
        detector->timeRequired = c.timeRequired;
        detector->PressDown();
        Frames(c.frames);
        detector->PressUp();
        // A press made on the last held frame may still need time to be released, or releases
        // would trail presses.
        Frames(2);
        EXPECT_EQ(presses, c.repeats);
        EXPECT_EQ(releases, c.repeats);
    }
}

}  // namespace

namespace {

// Each new LookNearEnemy acts in its first frame according to the lock it finds: the first one
// locks the monster at 3, the second finds a lock and ends it.
TEST_F(PlayerInputTest, LockToggleLocksTheNearestThenCancels) {
    ScriptedHero* h = Hero();
    player->gameObject()->setTag("Player");
    auto& log = ActiveLog();
    GameObject* near = Monster({3, 0});
    Monster({5, 0});
    Frames(1);
    Physics2D::SyncTransforms();
    World::CreateGameObject("HeroLock")->AddComponent<LookNearEnemy>();
    Frames(1);
    EXPECT_EQ(h->_lookTarget.get(), near);
    World::CreateGameObject("HeroLock")->AddComponent<LookNearEnemy>();
    Frames(1);
    EXPECT_FALSE(h->Looking());
    EXPECT_EQ(log, (std::vector<bool>{true, false}));
}

// Space also submits interface buttons: on Skip it would advance a line and open the skip panel
// with one press.
TEST_F(PlayerInputTest, SkipIsNotBoundToTheSubmitKey) {
    UseRealAssets();
    input::InputSystem::Reset();
    input::InputAction* skip = input::InputSystem::FindAction("Skip");
    ASSERT_NE(skip, nullptr);
    for (const auto& b : skip->bindings()) EXPECT_NE(b.path, "<Keyboard>/space");
}

}  // namespace


namespace {

// The receiver sits after the stick on the joystick's object: when the bus carries the drag, the
// stick has already moved, so the hero reads this drag's value and not the last one.
TEST_F(PlayerInputTest, JoystickDragReachesTheHeroWithTheMovedValue) {
    render::Shutdown();
    render::BackendOptions screen;
    screen.headless = true;
    screen.width = 960;
    screen.height = 540;
    ASSERT_TRUE(render::Init(screen));
    ASSERT_TRUE(input::InputSystem::LoadActionsFromJson(Json::parse(R"({"maps": [{"name": "Player", "actions": [
        {"name": "Attack", "type": "Button", "bindings": [{"path": "<Gamepad>/buttonWest"}]}]}]})"), "test"));
    GameObject* canvas = testing_support::MakeCanvas();
    GameObject* o = testing_support::MakeImage(canvas, "Joystick", {-600, -200}, {300, 300})->gameObject();
    testing_support::MakeImage(o, "Knob", {0, 0}, {100, 100});
    auto* stick = o->AddComponent<input::OnScreenStick>();
    stick->movementRange = 100;
    o->AddComponent<ScreenPointerReciver>();
    ScriptedHero* h = Hero();
    auto pointer = [](input::PointerPhase phase, Vec2 at) {
        input::Pointers::Queue({0, phase, testing_support::ScreenOf(at), 0});
    };
    // 50 units right of the stick's centre with a range of 100 gives x = 50 / 100 = 0.5.
    pointer(input::PointerPhase::Down, {-600 + 50, -200});
    Frames(1);
    EXPECT_FLOAT_EQ(h->GetMove().x, 0.5f);
    // Straight up by the whole range: x returns to 0 and y reaches 1, so the value is measured
    // from the stick's centre and not from the point first pressed, which would give x = -0.5.
    pointer(input::PointerPhase::Move, {-600, -200 + 100});
    Frames(1);
    EXPECT_FLOAT_EQ(h->GetMove().x, 0);
    EXPECT_FLOAT_EQ(h->GetMove().y, 1);
    EXPECT_FLOAT_EQ(h->GetLook().y, 1);
    pointer(input::PointerPhase::Up, {-600, -200 + 100});
    Frames(1);
    EXPECT_EQ(h->GetMove(), (Vec2{0, 0}));
    EXPECT_EQ(h->GetLastMove(), (Vec2{0, 1}));
}

}  // namespace
