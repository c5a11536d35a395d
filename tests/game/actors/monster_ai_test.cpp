/*
 * Checks how monsters steer, search, attack, spend stamina and are put to sleep by distance. Most
 * steering tests build a hero, walls and a ManualAI by hand, run a frame so the components start,
 * and then call Tick to take one steering decision at a known moment. The results are read from
 * GetMove, _target and _targetLastPos. The watcher tests instead let frames run and look at
 * whether the monster's object and its input are on. Where a test loops over cases, the world is
 * reset per case, so no pointer may be carried from one to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actor_fixture.h"
#include "engine/core/lifecycle.h"
#include "engine/assets/asset_store.h"
#include "engine/scene/scene_builder.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/actors/ai/ai_input_handler.h"
#include "game/actors/player.h"
#include "game/actors/skills/skill_calls.h"

using namespace engine;

namespace {

constexpr int kHeroLayer = 6;
constexpr int kWallLayer = 10;

// Steps only when the test says so; the skill calls are scripted.
class ManualAI : public Input::NormalEnemyAI {
public:
    // The three values stand in for the real skill calls: ready answers the check, cost is the
    // stamina asked for, and fired counts the executions.
    bool ready = true;
    int cost = 0;
    int fired = 0;
    using AIInputHandler::GetCenterPos;

protected:
    // Left empty so the base Start does not run, and decisions are taken when Tick asks for them.
    void Start() override {}
    bool SkillCheck(Skill&) override { return ready; }
    int SkillStamina(Skill&) override { return cost; }
    void SkillExcute(Skill&) override { ++fired; }
};

class MonsterAITest : public testing_support::ActorTest {
protected:
    // The hero is a bare object with a layer and a collider, which is enough because the AI looks
    // for targets by layer mask. The small default radius keeps the collider's edge close to the
    // position used in the expected numbers.
    GameObject* Hero(Vec2 at, float radius = 0.05f) {
        GameObject* o = World::CreateGameObject("Hero");
        o->setLayer(kHeroLayer);
        o->setPosition({at.x, at.y, 0});
        o->AddComponent<CircleCollider2D>()->radius = radius;
        return o;
    }
    GameObject* Wall(Vec2 at, Vec2 size) {
        GameObject* o = World::CreateGameObject("Wall");
        o->setLayer(kWallLayer);
        o->setPosition({at.x, at.y, 0});
        o->AddComponent<BoxCollider2D>()->size = size;
        return o;
    }
    ManualAI* Monster(Vec2 at = {}) {
        GameObject* o = World::CreateGameObject("Monster");
        o->setPosition({at.x, at.y, 0});
        auto* ai = o->AddComponent<ManualAI>();
        // The masks are bit sets, not layer numbers: layer 6 becomes 64 and layer 10 becomes 1024.
        ai->_targetLayer = 1 << kHeroLayer;
        ai->_obstacleLayer = 1 << kWallLayer;
        ai->_detectTargetRange = 6;
        ai->_detectObstacleRange = 4;
        ai->_minDistance = 0.5f;
        return ai;
    }
    void Tick(ManualAI* ai) {
        // Tests move objects directly, so the colliders must be brought up to date before the
        // steering queries them.
        Physics2D::SyncTransforms();
        ai->SteeringAction();
    }
};

TEST_F(MonsterAITest, SteeringScoresInterestMinusDanger) {
    struct Case {
        const char* name;
        Vec2 hero;
        bool wall;
        Vec2 wallAt, wallSize;
        float agentSize;
        Vec2 expected;
    };
    const Case cases[] = {
        {"target above", {0, 3}, false, {}, {}, 0, {0, 1}},
        {"target up-right", {2, 2}, false, {}, {}, 0, {0.7071f, 0.7071f}},
        // The wall's nearest point is 2 above: weight 0.5 on up and both upper diagonals.
        {"wall above at half range", {3, 0}, true, {0, 2.5f}, {1, 1}, 0, {0.9806f, -0.1961f}},
        // The wall's nearest point is inside the agent's size: full weight against the target.
        {"wall beside the target", {0.2f, 0}, true, {0.8f, 0}, {1, 1}, 0.5f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        GameObject* hero = Hero(c.hero);
        if (c.wall) Wall(c.wallAt, c.wallSize);
        ManualAI* ai = Monster();
        // Lowered from 0.5 so that the hero in the last case, 0.2 away, is still farther off than
        // this distance and the zero comes from the wall.
        ai->_minDistance = 0.1f;
        ai->_AgentColliderSize = c.agentSize;
        Frames(1);
        Tick(ai);
        EXPECT_EQ(ai->_target.get(), hero);
        EXPECT_NEAR(ai->GetMove().x, c.expected.x, 1e-3);
        EXPECT_NEAR(ai->GetMove().y, c.expected.y, 1e-3);
    }
}

// Switching the movement off hides the result but does not stop the decision: after Working(true)
// the upward move is there without another Tick.
TEST_F(MonsterAITest, MovementOffStandsButKeepsDeciding) {
    Hero({0, 3});
    ManualAI* ai = Monster();
    Frames(1);
    ai->Working(false);
    Tick(ai);
    EXPECT_EQ(ai->GetMove(), (Vec2{0, 0}));
    ai->Working(true);
    EXPECT_NEAR(ai->GetMove().y, 1, 1e-4);
}

// The hero steps behind a wall: it is dropped at once and the monster walks to where it saw it.
// There, with the search on, it heads for the first ring point that sees the hero.
TEST_F(MonsterAITest, HiddenTargetIsRememberedAndSearchedFor) {
    for (bool search : {true, false}) {
        SCOPED_TRACE(search ? "search on" : "search off");
        engine::Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        GameObject* hero = Hero({3, 0});
        ManualAI* ai = Monster();
        ai->_OpenRefractingFind = search;
        // The wall's lower edge is 1.75 above the monster's path. A range of 0.5 keeps it out of
        // the danger score, so the expected move is straight to the right.
        ai->_detectObstacleRange = 0.5f;
        Frames(1);
        Tick(ai);
        ASSERT_EQ(ai->_targetLastPos, (Vec2{3, 0}));

        // The hero is 5 away and so within the range of 6, but the wall covers x from -1 to 3.5 at
        // y = 2, and the line from the origin crosses that height at x = 1.5. It is sight that
        // fails here, not distance.
        hero->setPosition({3, 4, 0});
        Wall({1.25f, 2}, {4.5f, 0.5f});
        Frames(1);
        Tick(ai);
        EXPECT_EQ(ai->_target.get(), nullptr);
        EXPECT_EQ(ai->_targetLastPos, (Vec2{3, 0}));
        EXPECT_NEAR(ai->GetMove().x, 1, 1e-4);

        ai->gameObject()->setPosition({3, 0, 0});
        // The tick that finds the monster at the remembered point gives no movement; the new
        // heading is read after the next one.
        Tick(ai);
        EXPECT_EQ(ai->GetMove(), (Vec2{0, 0}));
        Tick(ai);
        if (search) {
            // The point is 2 to the right of (3, 0). From there the line to the hero at (3, 4)
            // passes the wall's height at about x = 4, clear of its end at 3.5.
            EXPECT_EQ(ai->_targetLastPos, (Vec2{5, 0}));
            EXPECT_NEAR(ai->GetMove().x, 1, 1e-4);
        } else {
            EXPECT_EQ(ai->_targetLastPos, (Vec2{3, 0}));
            EXPECT_EQ(ai->GetMove(), (Vec2{0, 0}));
        }
    }
}

TEST_F(MonsterAITest, BadNumbersGiveSaneSteering) {
    struct Case {
        const char* name;
        float step, obstacleRange, targetRange;
        Vec2 lastPos;
    };
    const Case cases[] = {
        // A step of zero searches the first ring once instead of for ever.
        {"zero ring step", 0, 0.5f, 6, {5, 0}},
        {"negative ring step", -2, 0.5f, 6, {5, 0}},
        // A zero obstacle range does not divide by it.
        {"zero obstacle range", 2, 0, 6, {5, 0}},
        // A negative search range sees nothing.
        {"negative target range", 2, 0.5f, -6, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        GameObject* hero = Hero({3, 0});
        ManualAI* ai = Monster();
        ai->_OpenRefractingFind = true;
        ai->_RefractingStepLength = c.step;
        ai->_detectObstacleRange = c.obstacleRange;
        Frames(1);
        Tick(ai);
        hero->setPosition({3, 4, 0});
        Wall({1.25f, 2}, {4.5f, 0.5f});
        // Changed only after the first tick, so the hero has been seen normally before the bad
        // range applies.
        ai->_detectTargetRange = c.targetRange;
        ai->_targetLastPos = {3, 0};
        // Standing on the remembered point already, the monster starts its ring search in the very
        // next tick.
        ai->gameObject()->setPosition({3, 0, 0});
        Frames(1);
        Tick(ai);
        EXPECT_EQ(ai->_targetLastPos, c.lastPos);
        // A division by zero would show up here as an infinite or NaN move.
        EXPECT_TRUE(std::isfinite(ai->GetMove().x) && std::isfinite(ai->GetMove().y));
    }
}

// The exit time falls with the frames, even when no Tick runs. After 180 frames 2 of the 5 seconds
// are left, so a hero 9 away, beyond the range of 6, is still followed. Another 125 frames bring
// the total to 305, about 5.08 seconds, and the target is dropped; the last position stays at (0,
// 9) because the move to (0, 10) is no longer tracked. Seeing the hero in range again refills the
// time to 5.
TEST_F(MonsterAITest, ExitTimeKeepsFollowingALeavingTargetUntilItRunsOut) {
    GameObject* hero = Hero({2, 0});
    ManualAI* ai = Monster();
    ai->_hasFindExitTime = true;
    Frames(1);
    Tick(ai);
    EXPECT_EQ(ai->_target.get(), hero);
    EXPECT_NEAR(ai->curExitDuration, 5, 1e-4);
    Frames(180);  // 3 s
    hero->setPosition({0, 9, 0});
    Tick(ai);
    EXPECT_EQ(ai->_target.get(), hero);
    EXPECT_EQ(ai->_targetLastPos, (Vec2{0, 9}));
    Frames(125);
    hero->setPosition({0, 10, 0});
    Tick(ai);
    EXPECT_EQ(ai->_target.get(), nullptr);
    EXPECT_EQ(ai->_targetLastPos, (Vec2{0, 9}));
    hero->setPosition({0, 3, 0});
    Tick(ai);
    EXPECT_EQ(ai->_target.get(), hero);
    EXPECT_NEAR(ai->curExitDuration, 5, 1e-4);
}

// The limit itself is excluded: 0.05 attacks, while exactly 0.1 and 0.3 do not.
TEST_F(MonsterAITest, MeleeOnlyNearerThanTheAttackRange) {
    for (float d : {0.05f, 0.1f, 0.3f}) {
        SCOPED_TRACE(d);
        engine::Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        Hero({d, 0}, 0.01f);
        ManualAI* ai = Monster();
        ai->_minDistance = 0.01f;
        Frames(1);
        Tick(ai);
        EXPECT_EQ(ai->GetInputAttack(), d < 0.1f);
    }
}

// In the first case 10 - 3 leaves 7. A skill that is not ready costs nothing. With 0 stamina even
// a ready skill does not fire; the monster turns Tired and its stamina reads 100 after the tick.
TEST_F(MonsterAITest, SkillsPayStaminaAndAnEmptyPoolTires) {
    struct Case {
        int stamina, cost;
        bool ready;
        int fired, after;
        const char* state;
    };
    const Case cases[] = {
        {10, 3, true, 1, 7, "Idle"},
        {10, 0, true, 1, 10, "Idle"},
        {10, 3, false, 0, 10, "Idle"},
        {0, 3, true, 0, 100, "Tired"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamina * 100 + c.cost);
        engine::Loop::ResetWorld();
        scene_ = World::CreateScene("Test");
        Hero({2, 0});
        Actor* monster = Spawn("Slime");
        auto* ai = monster->gameObject()->AddComponent<ManualAI>();
        ai->_targetLayer = 1 << kHeroLayer;
        ai->_detectTargetRange = 6;
        ai->_skillInputs.emplace_back(monster->GetComponentInChildren<Skill>());
        ai->ready = c.ready;
        ai->cost = c.cost;
        Frames(1);
        // Set after the frame and right before the tick, so that nothing done during the frame can
        // change the number under test.
        Numbers(monster).staminaValue = c.stamina;
        const Vec2 before = ai->GetMove();
        Tick(ai);
        EXPECT_EQ(ai->fired, c.fired);
        EXPECT_EQ(Numbers(monster).staminaValue, c.after);
        EXPECT_EQ(Current(monster), c.state);
        // A fired skill ends the tick: the movement keeps its last value.
        if (c.fired) EXPECT_EQ(ai->GetMove(), before);
        else EXPECT_NEAR(ai->GetMove().x, 1, 1e-4);
    }
}

// The gains are counted from the start and not per step: 54 frames are 0.9 s and give 0, 66 are
// 1.1 s and give 1, 186 are 3.1 s and give 3. The checks stay 0.1 s away from a full second, so
// rounding of the frame time cannot decide them. Starting at the maximum shows that it does not
// cap the gain.
TEST_F(MonsterAITest, StaminaComesBackOnePointPerGatheredSecondPastTheMaximum) {
    Actor* monster = Spawn("Slime");
    auto* ai = monster->gameObject()->AddComponent<ManualAI>();
    (void)ai;
    Frames(1);
    Numbers(monster).staminaValue = Numbers(monster).staminaMaxValue;
    const int start = Numbers(monster).staminaValue;
    struct Step {
        int frames, gained;
    };
    int total = 0;
    for (const Step& s : {Step{54, 0}, Step{12, 1}, Step{120, 3}}) {
        total += s.frames;
        Frames(s.frames);
        EXPECT_EQ(Numbers(monster).staminaValue - start, s.gained) << "after " << total << " frames";
    }
}

TEST_F(MonsterAITest, FollowerWakesNearStopsShortAndGivesUpAfterItsTime) {
    // No target is handed to the follower, so the hero is a spawned Player here and not the bare
    // object of the steering tests.
    auto* hero = Spawn<StateMachine::Player>("Player", {.type = "Player"}, {6, 0, 0});
    GameObject* o = World::CreateGameObject("Bat");
    auto* bat = o->AddComponent<Input::SimpleFollowAI>();
    bat->showTargetFindMark = false;
    Frames(15);
    EXPECT_FALSE(bat->_working);
    EXPECT_EQ(bat->GetMove(), (Vec2{0, 0}));

    hero->gameObject()->setPosition({0, 4, 0});
    Frames(1);
    EXPECT_TRUE(bat->_working);
    EXPECT_NEAR(bat->GetMove().y, 1, 1e-5);
    // No frame runs between this move and the check, so GetMove has to work from the hero's
    // current position.
    hero->gameObject()->setPosition({0.01f, 0, 0});
    EXPECT_EQ(bat->GetMove(), (Vec2{0, 0}));

    // 5 s in all beyond the follow distance, split by a visit nearby that does not refill it.
    hero->gameObject()->setPosition({0, 6, 0});
    // 180 frames use up 3 s, and the 60 frames at distance 3 use none. With 110 more the total is
    // about 4.83 s and the bat still follows; the last 15 take it to about 5.08 s. Had the visit
    // refilled the time, it would still be awake then.
    Frames(180);
    hero->gameObject()->setPosition({0, 3, 0});
    Frames(60);
    hero->gameObject()->setPosition({0, 6, 0});
    Frames(110);
    EXPECT_TRUE(bat->_working);
    Frames(15);
    EXPECT_FALSE(bat->_working);
    // A hit wakes it again.
    bat->FindTarget(5);
    EXPECT_TRUE(bat->_working);
}

class WatcherTest : public MonsterAITest {
protected:
    void SetUp() override {
        MonsterAITest::SetUp();
        monster = Spawn("Slime");
        hero = World::CreateGameObject("Hero");
        hero->setPosition({13, 0, 0});
        // The watcher has its own object because it must go on stepping while the monster's object
        // is switched off.
        watcherObject = World::CreateGameObject("Watcher");
        watcher = watcherObject->AddComponent<ActiveAIByDistance>();
        watcher->Init(monster->gameObject(), hero, 12);
    }
    Actor* monster = nullptr;
    GameObject* hero = nullptr;
    GameObject* watcherObject = nullptr;
    ActiveAIByDistance* watcher = nullptr;
};

TEST_F(WatcherTest, SleepsBeyondItsDistanceAndWakesAtExactlyIt) {
    EXPECT_EQ(watcherObject->name(), "WatchByDis-Hero");
    Frames(3);
    EXPECT_FALSE(monster->gameObject()->activeSelf());
    EXPECT_FALSE(InputOf(monster)->working);

    hero->setPosition({12, 0, 0});
    int frames = 0;
    // The limit of 5 frames lets a watcher that does not wake the monster fail the test instead of
    // hanging it.
    while (!monster->gameObject()->activeSelf() && frames < 5) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(monster->gameObject()->activeSelf());
    // Waking takes two steps: the object is switched on first, and its input starts working a
    // frame later.
    EXPECT_FALSE(InputOf(monster)->working);
    Frames(1);
    EXPECT_TRUE(InputOf(monster)->working);
}

TEST_F(WatcherTest, GoesWithADyingMonsterWithoutSwitchingIt) {
    // The hero is far enough to put it to sleep, but the dying monster is left on.
    monster->ChgState("Die");
    Frames(3);
    EXPECT_EQ(GameObject::FindByName("WatchByDis-Hero"), nullptr);
    EXPECT_TRUE(monster->gameObject()->activeSelf());
}

// The fields are filled directly and Init is not called, so the object keeps its own name and the
// watcher has to find the state machine itself. The fixture's watcher still runs on the same
// monster; looking up "Placed" tells the two apart.
TEST_F(WatcherTest, PlacedInDataItTakesTheStateMachineAtItsFirstStep) {
    GameObject* placed = World::CreateGameObject("Placed");
    auto* w = placed->AddComponent<ActiveAIByDistance>();
    w->target.reset(monster->gameObject());
    w->watchTarget.reset(hero);
    w->distance = 20;
    Frames(3);
    EXPECT_NE(w->_targetState, nullptr);
    monster->ChgState("Die");
    Frames(3);
    EXPECT_EQ(GameObject::FindByName("Placed"), nullptr);
}

TEST_F(WatcherTest, GoesWhenEitherSideIsGone) {
    Frames(1);
    engine::Destroy(hero);
    Frames(3);
    EXPECT_EQ(GameObject::FindByName("WatchByDis-Hero"), nullptr);
}

}  // namespace

namespace {

// The shipped slime, woken by its watcher, walks round a pillar to the hero.
TEST_F(MonsterAITest, ShippedSlimeWakesAndGoesRoundAPillar) {
    UseRealAssets();
    GameObject* hero = Hero({6, 0}, 0.4f);
    GameObject* pillar = World::CreateGameObject("Pillar");
    // The masks here are the template's own and not those set by Monster(), so the pillar is not
    // on kWallLayer.
    pillar->setLayer(11);
    pillar->setPosition({3, 0, 0});
    pillar->AddComponent<BoxCollider2D>()->size = {1, 2};
    auto slimeTemplate = AssetStore::Load<Template>("templates/Slime.json");
    ASSERT_NE(slimeTemplate, nullptr);
    // The straight line to the hero passes the pillar's corner at (3.5, 1) with y at about 1.04.
    // The hero can thus be in sight while there is hardly room to walk directly, and the slime has
    // to steer round.
    GameObject* slime = Instantiate(*slimeTemplate, Vec3{0, 2.5f, 0});
    auto* ai = slime->GetComponent<Input::NormalEnemyAI>();
    ASSERT_NE(ai, nullptr);
    // Both switches start off, so reaching the hero proves that the watcher turned on the object
    // and its input.
    slime->SetActive(false);
    ai->Working(false);
    auto* watcher = World::CreateGameObject("Watcher")->AddComponent<ActiveAIByDistance>();
    watcher->Init(slime, hero, 14);

    float nearest = 1e9f;
    bool insidePillar = false;
    for (int f = 0; f < 360; ++f) {
        Frames(1);
        const Vec3 p = slime->position();
        nearest = std::min(nearest, Vec2::Distance({p.x, p.y}, {6, 0}));
        insidePillar = insidePillar || (std::abs(p.x - 3) < 0.5f && std::abs(p.y) < 1.0f);
    }
    EXPECT_TRUE(slime->activeSelf());
    EXPECT_LT(nearest, 1.5f);
    EXPECT_FALSE(insidePillar);
}

}  // namespace

namespace {

// Goes through the real SkillCalls::Check and not ManualAI's scripted answer, with a Skill that
// has been given nothing to cast.
TEST_F(MonsterAITest, AnEmptySkillSlotIsNeverReady) {
    auto* skill = World::CreateGameObject("Skill_0")->AddComponent<Skill>();
    Frames(1);
    EXPECT_FALSE(SkillCalls::Check(*skill));
}

}  // namespace
