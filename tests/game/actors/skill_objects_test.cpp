/*
 * Fires single skill copies at plainly built actors and checks position, state, colliders and log
 * lines at chosen moments. The fixture writes small JSON templates, instantiates a copy and puts
 * the firing actor in its holder before any frame runs. A test then calls the skill or lets it
 * start by itself, and steps the clock with Frames. The timings are worked out from a step of 1/60
 * s and the fields in the templates, so changing a duration, speed or frame count means working
 * out the neighbouring checks again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/actors/combat/fake_height.h"
#include "game/actors/die_trigger.h"
#include "game/actors/skills/dash_skill.h"
#include "game/actors/skills/flash_skill.h"
#include "game/actors/skills/simple_movers.h"
#include "game/actors/skills/skill.h"
#include "game/actors/skills/wait_to_layer_target.h"
#include "game/actors/skills/warring_line.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A plain distance in x and y, not a squared one, so limits such as 0.1f are in world units; z is
// ignored.
float Distance2(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class SkillObjectsTest : public testing_support::ActorTest {
protected:
    // The templates must be written after the base set-up and before a test loads them. Their
    // numbers are used in the checks: Dash covers 6 x 0.5 = 3 units, and Shot flies at 4.
    void SetUp() override {
        ActorTest::SetUp();
        WriteData("templates/Mark.json", R"({"root": {"id": 1, "name": "Mark"}})");
        WriteData("templates/Dash.json", R"({"root": {"id": 1, "name": "Dash", "components": [
            {"type": "FireSkillActorHolder"}, {"type": "DashSkill", "fields": {"dashSpeed": 6, "duration": 0.5}}]}})");
        WriteData("templates/Line.json", R"({"root": {"id": 1, "name": "Line", "components": [
            {"type": "LineRenderer"}, {"type": "WarringLine"}]}})");
        WriteData("templates/Shot.json", R"({"root": {"id": 1, "name": "Shot", "components": [
            {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}}, {"type": "SingleMove", "fields": {"speed": 4}}]}})");
    }
    // A skill copy fired by `actor` (none: the holder stays empty), filled before it starts.
    GameObject* Fire(const std::string& templateText, AbstractrActor* actor, Vec3 at = {}) {
        // A new number for each copy gives each text its own path. Under a reused path the asset
        // store could hand back the template it had already loaded.
        WriteData("templates/Copy" + std::to_string(++_copies) + ".json", templateText);
        auto t = AssetStore::Load<Template>("templates/Copy" + std::to_string(_copies) + ".json");
        GameObject* copy = Instantiate(*t, at);
        // A template may leave the holder out. The tests for a missing holder and for a flash
        // without a mover depend on that being accepted here.
        if (auto* holder = copy->GetComponent<FireSkillActorHolder>()) holder->actor.reset(actor);
        return copy;
    }
    // Takes the holder for granted, since the Dash template has one. Where the copy stands does
    // not matter: the dash moves the actor, not the copy.
    GameObject* FireDash(AbstractrActor* actor) {
        auto t = AssetStore::Load<Template>("templates/Dash.json");
        GameObject* copy = Instantiate(*t, Vec3{});
        copy->GetComponent<FireSkillActorHolder>()->actor.reset(actor);
        return copy;
    }
    // A monster that can jump: a FakeHeightObject over "Body" and "Shadow" children.
    Actor* Jumper(float gravity = -10) {
        // Starts from the ordinary actor's JSON and adds to it, so a jumper keeps the body,
        // collider, hit box and states of the other actors. The references are by id: 1 is the
        // root, and 40 and 41 must match the two children added below.
        Json t = ReadDataJson(WriteActor("Jumper"));
        t["root"]["components"].push_back(Json{{"type", "FakeHeightObject"},
                                               {"fields", Json{{"trnsObject", 1},
                                                               {"trnsBody", 40},
                                                               {"trnsShadow", 41},
                                                               {"gravity", gravity},
                                                               {"running", false},
                                                               {"isGrounded", true}}}});
        t["root"]["children"].push_back(Json{{"name", "Body"}, {"id", 40}});
        t["root"]["children"].push_back(Json{{"name", "Shadow"}, {"id", 41}});
        WriteData("templates/Jumper.json", t.dump());
        // Jumpers share one path, and a test may ask for different gravities in turn. Without
        // clearing, the second call could get the first one's gravity.
        AssetStore::ClearCache();
        return Instantiate(*AssetStore::Load<Template>("templates/Jumper.json"), Vec3{})->GetComponent<Actor>();
    }
    // `fields` is raw JSON text, one or more members without a leading comma, which is added here.
    // The defaults are a 0.2 s warning and a target 5 units to the right.
    static std::string JumpCopy(const std::string& fields) {
        return R"({"root": {"id": 1, "name": "Jump", "components": [{"type": "FireSkillActorHolder"},
            {"type": "JumpToPlayerSkill", "fields": {"warringSeconds": 0.2, "toPosition": [5, 0, 0])" +
               (fields.empty() ? "" : ", " + fields) + "}}]}}";
    }
    // Live root objects of that name.
    static int Count(const std::string& name) {
        // An object already marked for destruction may still be listed by its scene, so it is left
        // out. Children are not looked at: a copy parented to something would not be counted.
        int n = 0;
        for (const auto& scene : World::Scenes())
            for (GameObject* root : scene->GetRootGameObjects())
                if (root->name() == name && !root->isDestroying()) ++n;
        return n;
    }
    int _copies = 0;
};

// The count takes whole steps until the speed is used up. With speed 1, gravity 10 and a step of
// 0.03 s, each step takes off 0.3, so 3.33 steps become 4 and the time is 0.12 s. At 1e9
// neighbouring floats are 64 apart, so taking off 0.17 a step changes nothing and just the cap
// ends the count.
TEST_F(SkillObjectsTest, JumpTimeCountsWholeStepsToTheTopOfTheArc) {
    struct Case {
        float vertical, gravity, dt, seconds;
        bool error;
    };
    const Case cases[] = {
        {10, -10, kFrame, 1.0f, false},      // 60 steps of 1/60 s
        {10, 10, kFrame, 1.0f, false},       // the size of gravity counts, not its sign
        {1, -10, 0.03f, 0.12f, false},       // rounded up to whole frames
        {10, -10, 0, 1.0f, false},           // a stopped clock counts frames of 1/60 s
        {10, -10, -0.5f, 1.0f, false},
        {0, -10, kFrame, 0, false},          // no take-off, no time
        {-3, -10, kFrame, 0, false},
        {10, 0, kFrame, 0, true},            // it would never come down
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the error of one row cannot count for another.
        LogCapture log;
        EXPECT_NEAR(JumpToPlayerSkill::CalcJumpTime(c.vertical, c.gravity, c.dt), c.seconds, 1e-4)
            << c.vertical << " " << c.gravity << " " << c.dt;
        EXPECT_EQ(log.count(LogLevel::Error) > 0, c.error);
    }
    // A step far below the speed's precision never lowers it: the count stops at its cap.
    EXPECT_NEAR(JumpToPlayerSkill::CalcJumpTime(1e9f, -10, kFrame), JumpToPlayerSkill::kMaxJumpSteps * kFrame, 1);
}

TEST_F(SkillObjectsTest, DashRunsAlongTheMoveInputForItsDurationThenIdles) {
    struct Case {
        Vec2 move;
        float covered;
    };
    // Without a move input the dash still holds the actor in Wait for the full half second; it
    // just covers no ground.
    for (const Case& c : {Case{{3, 0}, 6 * 0.5f}, Case{{0, 0}, 0}}) {
        Actor* a = Spawn("Dasher" + std::to_string(static_cast<int>(c.covered)), {}, {0, 0, 0});
        Frames(2);
        InputOf(a)->move = c.move;
        FireDash(a);
        Frames(1);
        EXPECT_EQ(Current(a), "Wait");
        // The direction is taken when the dash starts. Letting go of the input now must not
        // shorten it, so the first case still has to cover 3 units.
        InputOf(a)->move = {0, 0};
        Frames(25);
        EXPECT_EQ(Current(a), "Wait") << "still dashing at 0.43 s";
        // 41 frames since the firing make 0.68 s, well past the duration of 0.5 s.
        Frames(15);
        EXPECT_EQ(Current(a), "Idle");
        EXPECT_NEAR(a->gameObject()->position().x, c.covered, 0.15f) << "speed x duration";
        EXPECT_EQ(a->GetComponent<Rigidbody2D>()->velocity(), (Vec2{0, 0}));
        // Both cases spawn at the origin, so the first actor has to be gone before the second one
        // stands there.
        Destroy(a->gameObject());
        Frames(1);
    }
}

TEST_F(SkillObjectsTest, ADashWithoutHolderActorOrBodyIsAnErrorLineAndDoesNothing) {
    Actor* bodiless = Spawn("Bodiless");
    // Removed at once and before the first frame, so the actor never runs with a body.
    Lifecycle::DestroyImmediate(bodiless->GetComponent<Rigidbody2D>());
    Frames(2);
    struct Case {
        std::string copy;
        AbstractrActor* actor;
        const char* says;
    };
    // Each row gets one check further: no holder at all, then an empty holder, then an actor that
    // lacks its body.
    const Case cases[] = {
        {R"({"root": {"id": 1, "name": "D", "components": [{"type": "DashSkill", "fields": {"dashSpeed": 6}}]}})",
         nullptr, "no FireSkillActorHolder"},
        {R"({"root": {"id": 1, "name": "D", "components": [{"type": "FireSkillActorHolder"}, {"type": "DashSkill"}]}})",
         nullptr, "no firing actor"},
        {R"({"root": {"id": 1, "name": "D", "components": [{"type": "FireSkillActorHolder"}, {"type": "DashSkill"}]}})",
         bodiless, "no rigid body"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Fire(c.copy, c.actor);
        Frames(2);
        EXPECT_TRUE(log.contains(LogLevel::Error, c.says)) << c.says;
        // This matters most in the last row, where the actor is known: a dash that set Wait before
        // finding the body missing would leave it stuck there.
        EXPECT_EQ(Current(bodiless), "Idle");
    }
}

// These skills normally end by sending their actor to Idle, which would bring a dead one back to
// life. The actors die at different stages: one in its dash, one in its warning, one in the air.
TEST_F(SkillObjectsTest, AFallenActorIsNotRaisedByTheEndOfADashOrAFlash) {
    Actor* dasher = Spawn("Dasher");
    Actor* flasher = Spawn("Flasher", {}, {3, 0, 0});
    Actor* jumper = Jumper();
    int deaths = 0;
    for (Actor* a : {dasher, flasher, jumper})
        a->GetComponent<Combat::DieTrigger>()->OnHappen.AddListener([&] { ++deaths; });
    Frames(2);
    FireDash(dasher);
    int ended = 0;
    auto* flash = Fire(R"({"root": {"id": 1, "name": "F", "components": [{"type": "FireSkillActorHolder"},
        {"type": "FlashToTargetSkill", "fields": {"warringSeconds": 0.2, "waitEffectSeconds": 0.1}}]}})", flasher)
                      ->GetComponent<FlashToTargetSkill>();
    auto* jump = Fire(JumpCopy(""), jumper)->GetComponent<JumpToPlayerSkill>();
    // The jump is a kind of flash, so one list can hold both; the cast gives the two entries the
    // same type.
    for (FlashToTargetSkill* f : {flash, static_cast<FlashToTargetSkill*>(jump)}) {
        f->endTrigger.AddListener([&] { ++ended; });
        f->Flash();
    }
    Frames(8);  // dashing and warning
    ASSERT_EQ(Current(dasher), "Wait");
    dasher->ChgState("Die");
    flasher->ChgState("Die");
    // 30 frames since the flash are 0.5 s: the 0.2 s warning is over and the jumper is still
    // rising, since the top comes 1 s after take-off.
    Frames(22);  // in the air
    ASSERT_FALSE(jumper->GetComponent<FakeHeightObject>()->isGrounded);
    jumper->ChgState("Die");
    Frames(90);
    for (Actor* a : {dasher, flasher, jumper}) EXPECT_EQ(Current(a), "Die") << a->name();
    EXPECT_EQ(deaths, 3) << "each death hook fired once";
    // Two, not three, because the listener was added to the flash and the jump but not to the
    // dash.
    EXPECT_EQ(ended, 2) << "the flashes still report their end";
    // Has to hold before the two checks below mean anything: in the air the collider and hit box
    // are off anyway.
    ASSERT_TRUE(jumper->GetComponent<FakeHeightObject>()->isGrounded);
    EXPECT_FALSE(jumper->GetComponent<Collider2D>()->enabled()) << "a landing does not switch a fallen actor back on";
    EXPECT_FALSE(jumper->gameObject()->Find("HitBox")->activeSelf());
}

TEST_F(SkillObjectsTest, AnActorGoneDuringADashOrAJumpEndsItQuietly) {
    Actor* dasher = Spawn("Dasher");
    Actor* jumper = Jumper();
    Frames(2);
    InputOf(dasher)->move = {1, 0};
    FireDash(dasher);
    auto* jump = Fire(JumpCopy(""), jumper)->GetComponent<JumpToPlayerSkill>();
    int ended = 0;
    jump->endTrigger.AddListener([&] { ++ended; });
    jump->Flash();
    Frames(30);  // dashing, and in the air
    ASSERT_FALSE(jumper->GetComponent<FakeHeightObject>()->isGrounded);
    // Starts after the set-up, so it collects what is logged from the destruction on.
    LogCapture log;
    Destroy(dasher->gameObject());
    Destroy(jumper->gameObject());
    Frames(90);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(ended, 1) << "the rest of the flash goes on";
}

TEST_F(SkillObjectsTest, FlashMarksTheTargetWaitsTeleportsAndIdles) {
    Actor* a = Spawn("Flasher");
    Frames(2);
    // Set by hand because Flash is called directly here. The change to Idle at the end can then be
    // seen.
    a->ChgState("Wait");
    auto* flash = Fire(R"({"root": {"id": 1, "name": "F", "components": [{"type": "FireSkillActorHolder"},
        {"type": "FlashToTargetSkill", "fields": {"preWarring": "templates/Mark.json", "warringSeconds": 0.5,
         "toPosition": [4, 1, 0], "toPositionOffset": [0, 1, 0], "waitEffectSeconds": 0.25}}]}})", a)
                      ->GetComponent<FlashToTargetSkill>();
    int ended = 0;
    flash->endTrigger.AddListener([&] { ++ended; });
    flash->Flash();
    EXPECT_EQ(Count("Mark(Clone)"), 1);
    // The offset is added to the target: (4, 1) + (0, 1) = (4, 2). The marker stands on the same
    // point the actor will reach.
    EXPECT_EQ(GameObject::FindByName("Mark(Clone)")->position(), (Vec3{4, 2, 0}));
    // 25 frames are 0.42 s, inside the 0.5 s warning. Ten more make 0.58 s, after the teleport but
    // before the end wait runs out at 0.75 s, and the next 20 pass that too.
    Frames(25);
    EXPECT_EQ(a->gameObject()->position(), (Vec3{0, 0, 0})) << "still warning";
    Frames(10);
    EXPECT_EQ(a->gameObject()->position(), (Vec3{4, 2, 0}));
    EXPECT_EQ(Current(a), "Wait") << "the end wait";
    Frames(20);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(ended, 1);

    // Again on the same copy: a new marker and a new flash to the same point, no second offset.
    a->gameObject()->setPosition({0, 0, 0});
    flash->Flash();
    // The first marker is still there: the flash puts markers down and does not take them away in
    // the time run here.
    EXPECT_EQ(Count("Mark(Clone)"), 2);
    Frames(60);
    // Adding the offset to an already shifted point would put the actor at (4, 3).
    EXPECT_EQ(a->gameObject()->position(), (Vec3{4, 2, 0}));
    EXPECT_EQ(ended, 2);

    // Without a marker template the flash still runs; without a mover nothing happens.
    flash->preWarring.reset();
    a->gameObject()->setPosition({0, 0, 0});
    flash->Flash();
    Frames(60);
    EXPECT_EQ(Count("Mark(Clone)"), 2);
    EXPECT_EQ(a->gameObject()->position(), (Vec3{4, 2, 0}));
    // This copy does have a marker template, so an unchanged count shows that the mover is checked
    // before the marker is made.
    auto* orphan = Fire(R"({"root": {"id": 1, "name": "F", "components": [
        {"type": "FlashToTargetSkill", "fields": {"preWarring": "templates/Mark.json"}}]}})", nullptr)
                       ->GetComponent<FlashToTargetSkill>();
    orphan->Flash();
    EXPECT_EQ(Count("Mark(Clone)"), 2);
}

TEST_F(SkillObjectsTest, JumpIsOverItsTargetAtTheTopThenDropsWithItsCollidersOffInTheAir) {
    Actor* a = Jumper();
    Frames(2);
    a->ChgState("Wait");
    auto* jump = Fire(JumpCopy(R"("waitEffectSeconds": 0.1)"), a)->GetComponent<JumpToPlayerSkill>();
    jump->Flash();  // no hero in the scene: the target stays (5, 0)
    auto* fake = a->GetComponent<FakeHeightObject>();
    auto* collider = a->GetComponent<Collider2D>();
    GameObject* hitBox = a->gameObject()->Find("HitBox");
    // Take-off speed 10 against gravity 10 reaches the top after 1 s, so the ground speed is the
    // distance divided by that time.
    EXPECT_NEAR(jump->_groundVelocity, 5, 1e-3) << "5 units in 1 s";
    Frames(6);
    EXPECT_EQ(a->gameObject()->position(), (Vec3{0, 0, 0})) << "frozen during the warning";
    std::vector<bool> airborneColliders;
    double overAt = -1;
    // Needs isGrounded to be false already during the warning, while running is still false;
    // running is what tells the flight from the wait. The time limit keeps a jump that never lands
    // from hanging the test.
    while (!fake->isGrounded && Time::time() < 5) {
        Frames(1);
        // The landing frame is not sampled, since the colliders may come back on from then.
        if (fake->isGrounded) break;
        if (fake->running) airborneColliders.push_back(collider->enabled() || hitBox->activeSelf());
        // At 5 units a second one frame moves the actor 0.083, so it cannot step across a circle
        // of radius 0.1 unseen.
        if (overAt < 0 && Distance2(a->gameObject()->position(), {5, 0, 0}) <= 0.1f) overAt = Time::time();
    }
    ASSERT_FALSE(airborneColliders.empty());
    EXPECT_EQ(std::count(airborneColliders.begin(), airborneColliders.end(), true), 0);
    // Taking off just the 0.2 s warning leaves in the two frames run before Flash, about 0.03 s,
    // which fit in the tolerance.
    EXPECT_NEAR(overAt - 0.2, 1.0, 0.05) << "over the target after about 1 s of flight";
    EXPECT_NEAR(a->gameObject()->position().x, 5, 0.1f);
    Frames(2);
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(hitBox->activeSelf());
    Frames(10);
    EXPECT_EQ(Current(a), "Idle");
}

// A jump over its target is brought down early, at the top of the arc. One that never gets there
// has to fly the full arc, 2 x 10 / 10 = 2 s, and end by landing instead.
TEST_F(SkillObjectsTest, AJumpThatMissesItsTargetStillEndsWhenItLands) {
    Actor* a = Jumper();
    Frames(2);
    auto* jump = Fire(JumpCopy(""), a)->GetComponent<JumpToPlayerSkill>();
    int ended = 0;
    jump->endTrigger.AddListener([&] { ++ended; });
    jump->Flash();
    auto* fake = a->GetComponent<FakeHeightObject>();
    fake->groundVelocity = {0, 5};  // pushed off its line: it never comes near (5, 0)
    // 100 frames are 1.67 s, of which 1.47 s in flight. With 40 more it is 2.33 s, past the 2.2 s
    // of warning and arc together.
    Frames(100);
    EXPECT_FALSE(fake->isGrounded) << "no early drop";
    Frames(40);
    EXPECT_TRUE(fake->isGrounded) << "the full arc, about 2 s";
    const Vec3 landed = a->gameObject()->position();
    // A ground velocity left at 5 would carry the actor 2.5 units further in these 30 frames.
    Frames(30);
    EXPECT_EQ(a->gameObject()->position(), landed) << "the ground point stops where it lands";
    EXPECT_FALSE(fake->running);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(a->GetComponent<Collider2D>()->enabled());
    EXPECT_EQ(Current(a), "Idle");
}

// An actor with no FakeHeightObject may use the skill as a plain teleport, so that row logs
// nothing. With the component, no gravity or no take-off speed is a mistake in the data and gives
// an error line; the actor still arrives.
TEST_F(SkillObjectsTest, AJumpThatCannotArcTeleports) {
    struct Case {
        bool fakeHeight;
        float gravity, vertical;
        bool error;
    };
    for (const Case& c : {Case{false, -10, 10, false}, Case{true, 0, 10, true}, Case{true, -10, 0, true}}) {
        Actor* a = c.fakeHeight ? Jumper(c.gravity) : Spawn("Plain");
        Frames(2);
        LogCapture log;
        auto* jump = Fire(JumpCopy(R"("verticalVelocity": )" + std::to_string(c.vertical)), a)
                         ->GetComponent<JumpToPlayerSkill>();
        jump->Flash();
        EXPECT_TRUE(jump->Teleports());
        Frames(20);
        EXPECT_EQ(a->gameObject()->position(), (Vec3{5, 0, 0}));
        EXPECT_EQ(log.count(LogLevel::Error) > 0, c.error);
        Destroy(a->gameObject());
        Frames(1);
    }
}

// The hero stands 2 units up but the line is 5 long, so the hero gives just its direction. Width
// 0.5 shrinking at 1 a second lasts 0.5 s, and the shot comes after 0.3 s, while the line is still
// there.
TEST_F(SkillObjectsTest, WarningLineRunsItsLengthTowardTheHeroThinsOutAndSendsTheShot) {
    GameObject* hero = World::CreateGameObject("Hero");
    hero->setTag("Player");
    hero->setPosition({0, 2, 0});
    auto* use = World::CreateGameObject("Caster")->AddComponent<UseWarringLine>();
    use->linePrefab = AssetStore::Load<Template>("templates/Line.json");
    use->skillPrefab = AssetStore::Load<Template>("templates/Shot.json");
    use->length = 5;
    use->width = 0.5f;
    use->speed = 1;
    use->hasEndAction = true;
    use->delayAction = 0.3f;
    use->Warring();
    auto* line = GameObject::FindByName("Line(Clone)")->GetComponent<LineRenderer>();
    EXPECT_EQ(line->GetPosition(0), (Vec3{0, 0, 0}));
    EXPECT_EQ(line->GetPosition(1), (Vec3{0, 5, 0})) << "the full length, past the aim point";
    EXPECT_EQ(line->startWidth, 0.5f);
    // 20 frames are 0.33 s: after the delay, before the line is gone.
    Frames(20);
    EXPECT_EQ(Count("Shot(Clone)"), 1);
    EXPECT_EQ(GameObject::FindByName("Shot(Clone)")->GetComponent<Basic::Behavior::SingleMove>()->Direction(),
              (Vec2{0, 1}));
    EXPECT_LT(line->startWidth, 0.5f);
    // 35 frames in all make 0.58 s. The line has been destroyed by then, so its pointer must not
    // be used from here on.
    Frames(15);
    EXPECT_EQ(Count("Line(Clone)"), 0) << "gone at width 0, after width / speed";

    // A line that would never thin out goes at the next step.
    use->hasEndAction = false;
    use->speed = 0;
    use->Warring();
    Frames(3);
    EXPECT_EQ(Count("Line(Clone)"), 0);

    // No hero: no line, no shot.
    Destroy(hero);
    Frames(1);
    use->hasEndAction = true;
    use->Warring();
    Frames(30);
    EXPECT_EQ(Count("Line(Clone)"), 0);
    // Still the shot of the first call: the second had no end action and the third found no hero.
    EXPECT_EQ(Count("Shot(Clone)"), 1);
}

TEST_F(SkillObjectsTest, WarningCopiesWithoutTheirBehaviourAreErrorLines) {
    WriteData("templates/Bare.json", R"({"root": {"id": 1, "name": "Bare"}})");
    auto* use = World::CreateGameObject("Caster")->AddComponent<UseWarringLine>();
    // Aiming at a fixed point lets the test do without a hero; when aiming at the player, a
    // missing hero would mean no copies at all.
    use->toPlayer = false;
    use->toPos = {1, 0};
    use->linePrefab = AssetStore::Load<Template>("templates/Bare.json");
    // The same bare template serves as line and as shot, so one call leaves two copies of one
    // name.
    use->skillPrefab = use->linePrefab;
    use->hasEndAction = true;
    use->delayAction = 0.1f;
    LogCapture log;
    use->Warring();
    Frames(10);
    EXPECT_TRUE(log.contains(LogLevel::Error, "has no WarringLine"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "has no SingleMove"));
    EXPECT_EQ(Count("Bare(Clone)"), 2) << "the copies are left as they are";
}

TEST_F(SkillObjectsTest, SpinningShotHoldsReaimsWarnsAndFlies) {
    WriteData("templates/Spin.json", R"({"root": {"id": 1, "name": "Spin", "components": [
        {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}}, {"type": "SingleMove", "fields": {"speed": 4}},
        {"type": "UseWarringLine", "fields": {"linePrefab": "templates/Line.json", "length": 3}},
        {"type": "RotationBindDir", "fields": {"startRotate": true, "rotateSpeed": 90, "rotateSeconds": 1}}]}})");
    GameObject* hero = World::CreateGameObject("Hero");
    hero->setTag("Player");
    hero->setPosition({-3, 0, 0});
    GameObject* shot = Instantiate(*AssetStore::Load<Template>("templates/Spin.json"), Vec3{});
    // Points up on purpose, away from the hero on the left, so a direction of (-1, 0) later can
    // come from nothing but the new aim.
    shot->GetComponent<Basic::Behavior::SingleMove>()->SetDirection({0, 1});  // as the skill aims it
    auto* body = shot->GetComponent<Rigidbody2D>();
    Frames(20);
    EXPECT_EQ(body->velocity(), (Vec2{0, 0})) << "holding";
    EXPECT_NE(shot->rotation(), 0) << "spinning";
    EXPECT_EQ(Count("Line(Clone)"), 0);
    // 35 frames are 0.58 s, just past the half-way point of the 1 s spin where the warning is due.
    // The next 30 make 1.08 s, when the shot has been let go.
    Frames(15);
    EXPECT_EQ(Count("Line(Clone)"), 1) << "the warning half a second before the end";
    EXPECT_EQ(shot->GetComponent<Basic::Behavior::SingleMove>()->Direction(), (Vec2{-1, 0})) << "re-aimed";
    Frames(30);
    EXPECT_NEAR(body->velocity().x, -4, 1e-4);
    // Turning the up axis 90 degrees counterclockwise makes it point left, the way the shot flies.
    EXPECT_NEAR(shot->rotation(), 90, 1e-3) << "its up axis along the flight";
}

TEST_F(SkillObjectsTest, WandererSensesOnlyAfterItsDelayHomesInAndWandersAgainWhenItsTargetGoes) {
    GameObject* target = World::CreateGameObject("Target");
    target->setPosition({1, 0, 0});
    target->AddComponent<CircleCollider2D>()->radius = 0.2f;
    GameObject* o = World::CreateGameObject("Wisp");
    auto* wisp = o->AddComponent<WaitToLayerTarget>();
    wisp->delay = 0.5f;
    // All layers, and the target stands 1 unit away inside a radius of 3, so for the first 20
    // frames the delay alone keeps it from being sensed.
    wisp->targetLayer = ~0;
    wisp->checkRadius = 3;
    wisp->speed = 2;
    wisp->noiseRadius = 0.3f;
    wisp->noiseFrequnce = 0.5f;
    Frames(20);
    EXPECT_FALSE(wisp->_target);
    // The limit is twice the noise radius, which leaves room for a wander that is off-centre.
    EXPECT_LE(Distance2(o->position(), {0, 0, 0}), 0.6f) << "wandering near its start";
    // The delay ends at 0.5 s, leaving about 0.83 s at speed 2, enough for 1.6 units. The wisp
    // arrives and stops exactly on the target, without overshooting.
    Frames(60);
    EXPECT_TRUE(wisp->_target);
    EXPECT_EQ(o->position(), (Vec3{1, 0, 0}));
    target->setPosition({3, 0, 0});
    // Half a second at speed 2 is 1 unit, from x = 1 to x = 2, so the target at 3 is not reached
    // yet.
    Frames(30);
    EXPECT_NEAR(o->position().x, 2, 0.05f) << "at speed 2";
    Destroy(target);
    Frames(30);
    EXPECT_FALSE(wisp->_target);
    // Measured from (2, 0), where the chase broke off: a wisp that went back to wander round its
    // first place would fail.
    EXPECT_LE(Distance2(o->position(), {2, 0, 0}), 0.6f) << "wandering from where it was";
}

}  // namespace
