#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/reflect/registry.h"
#include "physics_fixture.h"

using namespace engine;
using namespace physics_testing;

namespace {
// Runs of the same line collapsed into one.
std::vector<std::string> Collapse(const std::vector<std::string>& lines) {
    // Only neighbours are compared, so Enter, Stay, Stay, Exit becomes three lines, while a line
    // that returns after another one is kept and still fails the comparison.
    std::vector<std::string> out;
    for (auto& l : lines)
        if (out.empty() || out.back() != l) out.push_back(l);
    return out;
}

// Destroys whatever enters it, as a projectile's self-destroying handler would its target.
class DestroyOnEnter : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override { Destroy(other->gameObject()); }
};
MIMIC_REGISTER(DestroyOnEnter) {}

// Switches its own collider off on the first enter, as a breakable does when hit.
class DisableOnEnter : public Component {
public:
    // Disabling a collider delivers the exit from within setEnabled, so here the exit is raised
    // while the enter is still going round the other components.
    void OnTriggerEnter2D(Collider2D*) override { GetComponent<Collider2D>()->setEnabled(false); }
};
MIMIC_REGISTER(DisableOnEnter) {}

// Destroys its own object on the first enter, as a shot ends on what it hits.
class EndOnEnter : public Component {
public:
    void OnTriggerEnter2D(Collider2D*) override { Destroy(gameObject()); }
};
MIMIC_REGISTER(EndOnEnter) {}

// Throws out of the hook, to show that the components after it and the later steps still get their
// calls.
class ThrowOnEnter : public Component {
public:
    void OnTriggerEnter2D(Collider2D*) override { throw std::runtime_error("bad hit"); }
};
MIMIC_REGISTER(ThrowOnEnter) {}
}  // namespace

class ContactsTest : public PhysicsTest {
protected:
    // A static trigger zone at the origin and a dynamic hero that starts left of it.
    void ZoneAndHero(Vec2 heroAt = {-3, 0}) {
        zone = Make("Zone", {0, 0});
        zone->AddComponent<ContactLog>();
        // Spans x from -1 to 1. Without a rigid body it counts as static, so the hero has to bring
        // the moving side of the pair.
        zoneCollider = Box(zone, {2, 2}, true);
        hero = Make("Hero", heroAt);
        hero->AddComponent<ContactLog>();
        heroBody = Body(hero);
        // With radius 0.25 the hero touches the zone while its x lies between -1.25 and 1.25.
        heroCollider = Circle(hero, 0.25f);
    }
    GameObject* zone = nullptr;
    GameObject* hero = nullptr;
    BoxCollider2D* zoneCollider = nullptr;
    CircleCollider2D* heroCollider = nullptr;
    Rigidbody2D* heroBody = nullptr;
};

TEST_F(ContactsTest, TriggerReportsEnterThenEveryStepStayThenExit) {
    ZoneAndHero();
    heroBody->setVelocity({5, 0});  // 0.1 per step: 60 steps cross from -3 to 3
    Steps(60);
    std::vector<std::string> heroSaw = {"Hero:TriggerEnter:Zone", "Hero:TriggerStay:Zone", "Hero:TriggerExit:Zone"};
    EXPECT_EQ(Collapse(HeardBy("Hero")), heroSaw);
    std::vector<std::string> zoneSaw = {"Zone:TriggerEnter:Hero", "Zone:TriggerStay:Hero", "Zone:TriggerExit:Hero"};
    EXPECT_EQ(Collapse(HeardBy("Zone")), zoneSaw);
    // Inside for about (2 + 0.5) / 0.1 steps: one enter, then a stay for each further step.
    int stays = Count("Hero:TriggerStay:Zone");
    // 2.5 units at 0.1 per step is 25 steps, one of them the enter, so about 24 stays; the bounds
    // leave room for rounding at both edges.
    EXPECT_GE(stays, 22);
    EXPECT_LE(stays, 27);
    EXPECT_EQ(Count("Hero:TriggerEnter:Zone"), 1);
    EXPECT_NEAR(hero->position().x, 3, 1e-3) << "a trigger does not stop the body";
}

TEST_F(ContactsTest, SolidPairReportsCollisionsNotTriggersAndBlocks) {
    ZoneAndHero();
    zoneCollider->isTrigger = false;
    heroBody->setVelocity({5, 0});
    // Unblocked, 30 steps would carry the hero 3 units to x = 0. The wall's face at -1 should hold
    // its centre near -1.25.
    Steps(30);
    EXPECT_EQ(Count("Hero:CollisionEnter:Zone"), 1);
    EXPECT_EQ(Count("Zone:CollisionEnter:Hero"), 1);
    EXPECT_GT(Count("Hero:CollisionStay:Zone"), 0);
    EXPECT_EQ(Count("Hero:TriggerEnter:Zone"), 0);
    EXPECT_LT(hero->position().x, -1.2f) << "the wall stops the hero at its face";

    // Filled on enter and seen from the hero: otherCollider and otherRigidbody are the hearer's
    // own, while collider, rigidbody and gameObject belong to what was hit.
    const Collision2D& c = hero->GetComponent<ContactLog>()->lastCollision;
    EXPECT_EQ(c.otherCollider, heroCollider);
    EXPECT_EQ(c.collider, zoneCollider);
    EXPECT_EQ(c.otherRigidbody, heroBody);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, zone);
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.contacts[0].normal.x, -1, 1e-3) << "the normal points from the wall to the hero";
    EXPECT_NEAR(c.contacts[0].point.x, -1, 0.05);

    heroBody->setVelocity({-5, 0});
    Steps(5);
    EXPECT_EQ(Count("Hero:CollisionExit:Zone"), 1);
    EXPECT_EQ(Count("Zone:CollisionExit:Hero"), 1);
}

TEST_F(ContactsTest, PairsNeedAMovingBodyOnOneSide) {
    // Two static colliders never meet; a kinematic trigger meets static walls and other triggers.
    GameObject* wall = Make("Wall", {0, 0});
    wall->AddComponent<ContactLog>();
    Box(wall, {1, 1});
    GameObject* area = Make("Area", {0.2f, 0});
    area->AddComponent<ContactLog>();
    Box(area, {1, 1}, true);
    GameObject* shot = Make("Shot", {5, 0});
    shot->AddComponent<ContactLog>();
    Body(shot, RigidbodyType2D::Kinematic);
    Circle(shot, 0.2f, true);
    // Wall and Area overlap from the start, yet neither has a body and the shot is still 5 away,
    // so the log stays empty.
    Steps(3);
    EXPECT_TRUE(Heard().empty());
    shot->setPosition({0, 0});
    Steps(1);
    EXPECT_EQ(Count("Shot:TriggerEnter:Wall"), 1);
    EXPECT_EQ(Count("Wall:TriggerEnter:Shot"), 1);
    EXPECT_EQ(Count("Shot:TriggerEnter:Area"), 1) << "trigger meets trigger";
    EXPECT_EQ(Count("Area:TriggerEnter:Wall"), 0);
}

TEST_F(ContactsTest, ColliderObjectAndRigidBodyObjectBothHear) {
    GameObject* monster = Make("Monster", {0, 0});
    // Disabled components hear contacts too, so a handler can switch itself on in response.
    monster->AddComponent<ContactLog>()->setEnabled(false);
    Body(monster, RigidbodyType2D::Kinematic);
    Box(monster, {1, 1});  // its body, on the same rigid body as the hit box: the two never meet
    GameObject* hitBox = Make("HitBox", {0, 0}, 0, monster);
    hitBox->setLocalPosition({1, 0});
    hitBox->AddComponent<ContactLog>();
    Box(hitBox, {1, 1}, true);
    GameObject* hero = Make("Hero", {1, 3});
    hero->AddComponent<ContactLog>();
    Body(hero);
    Circle(hero, 0.25f);
    Steps(2);
    EXPECT_TRUE(Heard().empty()) << "colliders on one rigid body do not meet";
    // The hero now covers x 0.95 to 1.45: inside the hit box and clear of the monster's own box,
    // which ends at 0.5. What Monster hears can therefore only come through the rigid body it
    // shares with its child.
    hero->setPosition({1.2f, 0});
    Steps(1);
    EXPECT_EQ(Count("HitBox:TriggerEnter:Hero"), 1);
    EXPECT_EQ(Count("Monster:TriggerEnter:Hero"), 1);
    // The hero is told of the object that holds the collider, not of the one that holds the body.
    EXPECT_EQ(Count("Hero:TriggerEnter:HitBox"), 1);
    hero->setPosition({1, 3});
    Steps(1);
    EXPECT_EQ(Count("HitBox:TriggerExit:Hero"), 1);
    EXPECT_EQ(Count("Monster:TriggerExit:Hero"), 1);
}

TEST_F(ContactsTest, TakingAColliderAwayReportsTheExitOnceAndNothingAfter) {
    struct Case {
        const char* name;
        bool onZone;  // acts on the zone (else on the hero)
        std::function<void(GameObject*, Collider2D*)> act;
    };
    // Each action removes the pair in its own way. Destroying just the hero's rigid body leaves
    // both colliders in place, but two static colliders are no pair, so the exit is due there too.
    std::vector<Case> cases = {
        {"disable zone collider", true, [](GameObject*, Collider2D* c) { c->setEnabled(false); }},
        {"deactivate zone", true, [](GameObject* o, Collider2D*) { o->SetActive(false); }},
        {"destroy zone", true, [](GameObject* o, Collider2D*) { Destroy(o); }},
        {"destroy zone collider", true, [](GameObject*, Collider2D* c) { Destroy(c); }},
        {"disable hero collider", false, [](GameObject*, Collider2D* c) { c->setEnabled(false); }},
        {"deactivate hero", false, [](GameObject* o, Collider2D*) { o->SetActive(false); }},
        {"destroy hero", false, [](GameObject* o, Collider2D*) { Destroy(o); }},
        {"destroy hero rigid body", false,
         [](GameObject* o, Collider2D*) { Destroy(o->GetComponent<Rigidbody2D>()); }},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one fixture, so each gets a new world. The log is cleared after the
        // reset, which keeps lines from the old world out of the counts.
        Loop::ResetWorld();
        World::CreateScene("Test");
        Heard().clear();
        ZoneAndHero({0, 0});
        Steps(3);
        ASSERT_EQ(Count("Zone:TriggerEnter:Hero"), 1);
        ASSERT_EQ(Count("Hero:TriggerEnter:Zone"), 1);
        Ref<Collider2D> gone(k.onZone ? static_cast<Collider2D*>(zoneCollider) : heroCollider);
        k.act(k.onZone ? zone : hero, gone.get());
        Steps(1);
        const char* stayer = k.onZone ? "Hero:TriggerExit:Zone" : "Zone:TriggerExit:Hero";
        EXPECT_EQ(Count(stayer), 1);
        Heard().clear();
        Steps(10);
        EXPECT_TRUE(Heard().empty()) << Heard().front();
    }
}

TEST_F(ContactsTest, DisablingReportsAtOnceAndEnablingEntersAgain) {
    ZoneAndHero({0, 0});
    Steps(2);
    zoneCollider->setEnabled(false);
    EXPECT_EQ(Count("Hero:TriggerExit:Zone"), 1) << "delivered by the disable itself";
    EXPECT_EQ(Count("Zone:TriggerExit:Hero"), 1) << "the zone's object is still active";
    // Unlike the disable, the enter needs a step. The count of 2 includes the first enter from
    // before the disable.
    zoneCollider->setEnabled(true);
    Steps(1);
    EXPECT_EQ(Count("Hero:TriggerEnter:Zone"), 2);
}

TEST_F(ContactsTest, DestroyedInsideAHookIsNeverReportedAgain) {
    GameObject* killer = Make("Killer", {0, 0});
    killer->AddComponent<ContactLog>();
    killer->AddComponent<DestroyOnEnter>();
    Box(killer, {2, 2}, true);
    GameObject* other = Make("Other", {0, 0});
    other->AddComponent<ContactLog>();
    Box(other, {2, 2}, true);
    GameObject* hero = Make("Hero", {5, 0});
    hero->AddComponent<ContactLog>();
    Body(hero);
    Circle(hero, 0.25f);
    // A Ref can be tested after the object is gone; the raw hero pointer must not be used once the
    // frame has ended.
    Ref<GameObject> heroRef(hero);
    Steps(1);
    hero->setPosition({0, 0});
    Steps(1);
    EXPECT_FALSE(heroRef) << "destroyed at the end of the frame";
    EXPECT_EQ(Count("Killer:TriggerEnter:Hero"), 1);
    EXPECT_EQ(Count("Killer:TriggerExit:Hero"), 1);
    // Other may be told before or after Killer, so the counts may be 1 and 1 or 0 and 0; what
    // matters is that enter and exit match.
    EXPECT_EQ(Count("Other:TriggerEnter:Hero"), Count("Other:TriggerExit:Hero"));
    EXPECT_EQ(Count("Hero:TriggerEnter:Other"), 0) << "a dying object gets no new reports";
    Heard().clear();
    Steps(5);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(ContactsTest, WhatAShotHitsHearsItWhicheverSideIsToldFirst) {
    // Made in both orders, so that either side of the pair may be the one reported first.
    for (bool shotFirst : {true, false}) {
        Heard().clear();
        GameObject* shot = nullptr;
        auto makeShot = [&] {
            shot = Make("Shot", {5, 0});
            shot->AddComponent<EndOnEnter>();
            Body(shot);
            Circle(shot, 0.25f)->isTrigger = true;
        };
        if (shotFirst) makeShot();
        GameObject* crate = Make("Crate", {0, 0});
        crate->AddComponent<ContactLog>();
        Box(crate, {1, 1}, false);
        if (!shotFirst) makeShot();
        Steps(1);
        // Last use of shot: its own hook destroys it in the first of the two steps, and the second
        // would show a repeated report.
        shot->setPosition({0, 0});
        Steps(2);
        EXPECT_EQ(Count("Crate:TriggerEnter:Shot"), 1) << (shotFirst ? "shot made first" : "crate made first");
        EXPECT_EQ(Count("Crate:TriggerExit:Shot"), 1);
        Destroy(crate);
        Steps(1);
    }
}

TEST_F(ContactsTest, AHookThatDisablesItsColliderEndsThePairCleanly) {
    // Made in both orders, so that either side of the pair may be the one reported first: the
    // hero hears the touch of the crate it broke (a sword sparks on it) whichever that is.
    for (bool crateFirst : {true, false}) {
        Heard().clear();
        GameObject* hero = nullptr;
        auto makeHero = [&] {
            hero = Make("Hero", {5, 0});
            hero->AddComponent<ContactLog>();
            Body(hero);
            Circle(hero, 0.25f);
        };
        if (!crateFirst) makeHero();
        GameObject* crate = Make("Crate", {0, 0});
        crate->AddComponent<ContactLog>();
        crate->AddComponent<DisableOnEnter>();
        crate->AddComponent<ContactLog>();  // told after the collider is off: must not hear a late enter
        Box(crate, {1, 1}, true);
        if (crateFirst) makeHero();
        Steps(1);
        hero->setPosition({0, 0});
        Steps(3);
        const char* order = crateFirst ? "crate made first" : "hero made first";
        // Each side hears the enter once and then the exit, and no enter comes after an exit.
        EXPECT_EQ(Count("Crate:TriggerEnter:Hero"), 1) << order;
        EXPECT_EQ(Heard().back().find("Exit") != std::string::npos, true) << Heard().back();
        EXPECT_EQ(Count("Hero:TriggerEnter:Crate"), 1) << order;
        EXPECT_EQ(Count("Hero:TriggerExit:Crate"), 1) << order;
        EXPECT_EQ(Count("Hero:TriggerStay:Crate"), 0);
        EXPECT_EQ(Count("Crate:TriggerStay:Hero"), 0);
        Destroy(crate);
        Destroy(hero);
        Steps(1);
    }
}

TEST_F(ContactsTest, AFailingHookEndsOnlyItself) {
    ZoneAndHero({0, 0});
    // Sits between two logs: the one from ZoneAndHero is called before the throw, the one below
    // after it.
    zone->AddComponent<ThrowOnEnter>();
    zone->AddComponent<ContactLog>();  // after the failing one
    LogCapture log;
    Steps(2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "OnTriggerEnter2D of Zone [ThrowOnEnter]: bad hit"));
    EXPECT_EQ(Count("Zone:TriggerEnter:Hero"), 2) << "both logs on the zone heard it";
    EXPECT_EQ(Count("Hero:TriggerEnter:Zone"), 1);
    EXPECT_EQ(Count("Hero:TriggerStay:Zone"), 1) << "the next step goes on as usual";
}

TEST_F(ContactsTest, TimeScaleZeroRunsNoStep) {
    ZoneAndHero({-1.5f, 0});
    heroBody->setVelocity({5, 0});
    Time::setTimeScale(0);
    Steps(30);
    EXPECT_EQ(hero->position().x, -1.5f);
    EXPECT_TRUE(Heard().empty());
    Time::setTimeScale(1);
    // Three steps at 0.1 move the hero's right edge from -1.25 to -0.95, just past the zone's face
    // at -1.
    Steps(3);
    EXPECT_EQ(Count("Hero:TriggerEnter:Zone"), 1);
}

TEST_F(ContactsTest, LayerMatrixDecidesWhichPairsMeet) {
    // A names B, and that one entry serves both directions. C has an empty list, so it meets
    // nothing.
    WriteData("layers.json", R"({"layers": {"0": "Default", "8": "A", "9": "B", "10": "C"},
        "collisions": {"A": ["B"], "C": []}})");
    GameObject* area = Make("Area", {0, 0}, 8);
    area->AddComponent<ContactLog>();
    Box(area, {2, 2}, true);
    GameObject* wall = Make("Wall", {0, 3}, 8);
    Box(wall, {2, 1});
    GameObject* b = Make("B", {0, 0}, 9);
    Body(b, RigidbodyType2D::Kinematic);
    Circle(b, 0.25f);
    GameObject* c = Make("C", {0, 0}, 10);
    auto* cBody = Body(c);
    Circle(c, 0.25f);
    Steps(1);
    EXPECT_EQ(Count("Area:TriggerEnter:B"), 1);
    EXPECT_EQ(Count("Area:TriggerEnter:C"), 0);
    // C passes through the A wall; a B-layer body would not.
    cBody->setVelocity({0, 10});
    // 0.2 per step for 30 steps takes C to about y = 6; a wall that stopped it would hold it near
    // 2.25.
    Steps(30);
    EXPECT_GT(c->position().y, 5);
    // Switched off at run time: the existing pair ends at the next step.
    Physics2D::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    Steps(1);
    EXPECT_EQ(Count("Area:TriggerExit:B"), 1);
    Physics2D::IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_EQ(Count("Area:TriggerEnter:B"), 2);
    // Moving the object to a layer the area ignores ends the pair too.
    b->setLayer(10);
    // Layer 10 is C, whose list is empty. The count is 2 because the switched-off layers gave the
    // first exit.
    Steps(1);
    EXPECT_EQ(Count("Area:TriggerExit:B"), 2);
}
