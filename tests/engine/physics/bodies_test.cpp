/*
 * Checks how rigid bodies, their colliders and object transforms keep each other up to date, in
 * both directions. Tests build objects with the fixture's helpers, change a transform, a body or a
 * collider field, advance with Steps and then read positions or ask the world what lies at a
 * point. One step is 0.02 s, so a body at speed 1 covers 0.2 in ten steps, and the expected
 * positions follow from that. Where a query comes without a step after a change to a transform or
 * shape, SyncTransforms is called first to bring the physics world up to date.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace engine;
using namespace physics_testing;

class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, TransformFollowsTheBodyAndTheBodyFollowsCode) {
    GameObject* o = Make("Mover", {0, 0});
    auto* rb = Body(o);
    Circle(o, 0.25f);
    rb->setVelocity({1, 0});
    Steps(50);
    EXPECT_NEAR(o->position().x, 1.0f, 1e-4);
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-4);
    // Setting the transform moves the body without stopping it: the next step starts at 10 and
    // adds 1 * 0.02. The z value has no counterpart in the body and must come back unchanged.
    o->setPosition({10, 5, 3});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4) << "moved by code, then one step at the kept velocity";
    EXPECT_NEAR(o->position().y, 5, 1e-4);
    EXPECT_EQ(o->position().z, 3) << "depth is the transform's own";
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5);
}

TEST_F(BodiesTest, ChildBodyKeepsUpWithAMovingParent) {
    GameObject* hero = Make("Hero", {0, 0});
    auto* heroBody = Body(hero);
    Circle(hero, 0.25f);
    // The child has a body of its own but no speed. It gets to 1.4 only through its parent, which
    // covers 2 * 0.02 * 10 = 0.4.
    GameObject* catcher = Make("Catcher", {1, 0}, 0, hero);
    Body(catcher, RigidbodyType2D::Kinematic);
    Circle(catcher, 0.25f, true);
    heroBody->setVelocity({2, 0});
    Steps(10);
    EXPECT_NEAR(catcher->position().x, 1.4f, 1e-4) << "the child moves with its parent's transform";
    // The query reads the physics world and not the transforms, so the child's last move is passed
    // on first. The hero's circle ends at 0.65, so only the catcher's can be hit at 1.4.
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0}), catcher->GetComponent<Collider2D>());
}

TEST_F(BodiesTest, MovePositionSweepsKinematicBodiesAndKeepsTheirVelocity) {
    GameObject* o = Make("Platform", {0, 0});
    auto* rb = Body(o, RigidbodyType2D::Kinematic);
    Box(o);
    GameObject* crate = Make("Crate", {1.2f, 0});
    auto* crateBody = Body(crate);
    Box(crate, {0.5f, 0.5f});
    // The move is carried out by the next step as a sweep, so the crate, whose near edge is at
    // 0.95, is pushed and not just overlapped. Afterwards the platform's velocity reads zero
    // again, so it doesn't coast on.
    rb->MovePosition({0.5f, 0});
    Steps(1);
    EXPECT_NEAR(o->position().x, 0.5f, 1e-4);
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    EXPECT_GT(crateBody->velocity().x, 0) << "the kinematic body pushes what it sweeps into";
    rb->AddImpulse({100, 0});
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0})) << "kinematic bodies ignore forces";
}

TEST_F(BodiesTest, ImpulsesAndForcesUseTheMassFromData) {
    GameObject* o = Make("Ball", {0, 0});
    auto* rb = Body(o);
    // Written after the body was made, so the impulse must use the field's current value: 4 / 2
    // gives a speed of 2.
    rb->mass = 2;
    Circle(o, 0.5f);
    rb->AddImpulse({4, 0});
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5) << "at once, before any step";
    // Takes the impulse's speed away so that the force is measured alone: 10 / 2 * 0.02 = 0.1
    // after one step. Unlike the impulse, a force shows only once a step has run.
    rb->setVelocity({});
    rb->AddForce({10, 0});
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 10.0f / 2 * 0.02f, 1e-5);
    rb->setVelocity({1, 0});
    rb->drag = 5;
    // Ten steps are 0.2 s; plain exponential decay at rate 5 would leave about 0.37 of the speed,
    // well under the limit, while without drag it would stay at 1.
    Steps(10);
    EXPECT_LT(rb->velocity().x, 0.5f) << "linear drag slows the body";
}

TEST_F(BodiesTest, HeldVelocityAppliesWhenTheBodyAppears) {
    GameObject* o = Make("Late", {0, 0});
    // Inactive before the component is added, so the velocity is set and read back while the body
    // isn't taking part in the simulation. Once active it must move at that speed: 3 * 0.02 * 10 =
    // 0.6.
    o->SetActive(false);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->setVelocity({3, 0});
    EXPECT_EQ(rb->velocity(), (Vec2{3, 0}));
    o->SetActive(true);
    Steps(10);
    EXPECT_NEAR(o->position().x, 0.6f, 1e-4);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-5) << "kept across deactivation";
}

TEST_F(BodiesTest, ScaleAndOffsetShapeTheCollider) {
    // Expected world bounds for one local box, x from 0.5 to 1.5 and y from -1 to 1. The offset is
    // scaled, mirrored and turned with the shape: scale (2, 3) gives x 1 to 3 and y -3 to 3, so 6
    // to 8 and 2 to 8 around (5, 5). A quarter turn swaps the sides and puts the offset on +y.
    struct Case {
        const char* name;
        Vec3 scale;
        float rotation;
        Vec2 min, max;
    };
    // A 1 x 2 box offset by (1, 0) on an object at (5, 5).
    std::vector<Case> cases = {
        {"plain", {1, 1, 1}, 0, {5.5f, 4}, {6.5f, 6}},
        {"scaled", {2, 3, 1}, 0, {6, 2}, {8, 8}},
        {"flipped", {-1, 1, 1}, 0, {3.5f, 4}, {4.5f, 6}},
        {"turned", {1, 1, 1}, 90, {4, 5.5f}, {6, 6.5f}},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* o = Make(k.name, {5, 5});
        o->setLocalScale(k.scale);
        o->setRotation(k.rotation);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = {1, 2};
        box->offset = {1, 0};
        Physics2D::SyncTransforms();
        Bounds2D b = box->bounds();
        EXPECT_NEAR(b.min.x, k.min.x, 1e-4);
        EXPECT_NEAR(b.min.y, k.min.y, 1e-4);
        EXPECT_NEAR(b.max.x, k.max.x, 1e-4);
        EXPECT_NEAR(b.max.y, k.max.y, 1e-4);
        EXPECT_EQ(Physics2D::OverlapPoint(b.center()), box);
        // All cases use the same spot, so the box must be gone before the next one asks what lies
        // at its own centre.
        Destroy(o);
        Steps(1);
    }
}

TEST_F(BodiesTest, FlippingTheBodyObjectMirrorsChildColliders) {
    GameObject* actor = Make("Actor", {0, 0});
    Body(actor, RigidbodyType2D::Kinematic);
    GameObject* hitBox = Make("HitBox", {1, 0}, 0, actor);
    auto* box = Box(hitBox, {0.5f, 0.5f}, true);
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), box);
    // Mirroring the parent carries the child from (1, 0) to (-1, 0). The collider has to leave its
    // old place, appear at the new one and still belong to the same body.
    actor->setLocalScale({-1, 1, 1});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-1, 0}), box);
    EXPECT_EQ(box->attachedRigidbody(), actor->GetComponent<Rigidbody2D>());
}

TEST_F(BodiesTest, RotationOfTheTransformTurnsTheBody) {
    GameObject* o = Make("Actor", {0, 0});
    auto* rb = Body(o);
    auto* box = Box(o, {2, 0.5f});
    o->setRotation(90);  // as the death turn does
    Steps(1);
    EXPECT_NEAR(rb->rotation(), 90, 1e-3);
    // The box is 2 wide and 0.5 high, so a height of 2 shows that the collider itself was turned,
    // not just the body's angle.
    EXPECT_NEAR(box->bounds().size().y, 2, 1e-3);
    EXPECT_NEAR(o->rotation(), 90, 1e-3) << "a frozen body leaves the rotation to the transform";
}

TEST_F(BodiesTest, NotSimulatedBodiesLeaveTheWorldWithTheirColliders) {
    GameObject* o = Make("Ghost", {0, 0});
    auto* rb = Body(o);
    auto* c = Circle(o, 0.5f);
    rb->setVelocity({1, 0});
    // The velocity is kept while the body is out of the simulation. After it returns, five steps
    // bring it to 0.1, so the five steps before must have added nothing.
    rb->simulated = false;
    Steps(5);
    EXPECT_EQ(o->position().x, 0) << "not moved";
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    rb->simulated = true;
    Steps(5);
    EXPECT_NEAR(o->position().x, 0.1f, 1e-4);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}), c);
}

TEST_F(BodiesTest, ColliderWithoutItsRigidBodyBecomesStaticAndFollowsItsTransform) {
    GameObject* o = Make("Thing", {0, 0});
    auto* rb = Body(o);
    auto* c = Box(o);
    rb->setVelocity({1, 0});
    Steps(10);
    // The body has reached 0.2 by now. If it still drove the object, the next ten steps would take
    // it to 0.4.
    rb->setEnabled(false);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    Steps(10);
    EXPECT_NEAR(o->position().x, 0.2f, 1e-4) << "no body moves it any more";
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), c);
    o->setPosition({7, 7});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({7, 7}), c) << "a static collider follows its transform";
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), nullptr);
}

TEST_F(BodiesTest, ARigidBodyAddedLaterTakesOverTheObjectsColliders) {
    GameObject* o = Make("Crate", {0, 0});
    auto* box = Box(o);
    GameObject* child = Make("Lid", {0, 1}, 0, o);
    auto* lid = Box(child, {1, 0.2f});
    // Both colliders existed before the body, one on the object itself and one on its child, and
    // both must be attached to it as soon as it is added.
    auto* rb = Body(o);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(lid->attachedRigidbody(), rb);
    rb->setVelocity({1, 0});
    Steps(10);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 1}), lid) << "the child rides on the parent's body";
    // This point is 0.65 from the moved box's centre but only 0.45 from where it started, so a
    // collider left at the origin would show up here.
    EXPECT_EQ(Physics2D::OverlapPoint({-0.45f, 0}), nullptr) << "no static copy left behind";
}

TEST_F(BodiesTest, CapsuleAndCircleClosestPoints) {
    GameObject* o = Make("Capsule", {0, 0});
    auto* capsule = o->AddComponent<CapsuleCollider2D>();
    capsule->size = {1, 3};
    GameObject* w = Make("Wide", {10, 0});
    auto* wide = w->AddComponent<CapsuleCollider2D>();
    wide->size = {3, 1};
    wide->direction = CapsuleDirection2D::Horizontal;
    GameObject* r = Make("Round", {0, 10});
    r->setLocalScale({2, 1, 1});
    auto* round = r->AddComponent<CircleCollider2D>();
    round->radius = 0.5f;
    Physics2D::SyncTransforms();
    struct Case {
        const Collider2D* c;
        Vec2 from, expected;
    };
    // A capsule's size is its full extent, round ends included: height 3 puts the top at 1.5, and
    // the wide one at x = 10 ends at 11.5. The circle's radius 0.5 under scale (2, 1) becomes 1,
    // so its top is at 11; the smaller axis would give 10.5.
    std::vector<Case> cases = {
        {capsule, {0, 5}, {0, 1.5f}},    // over the round end
        {capsule, {5, 0}, {0.5f, 0}},    // beside the straight side
        {capsule, {0, 0.2f}, {0, 0.2f}}, // inside: the point itself
        {wide, {15, 0}, {11.5f, 0}},
        {wide, {10, 4}, {10, 0.5f}},
        {round, {0, 13}, {0, 11}},       // radius scaled by the larger axis
    };
    for (auto& k : cases) {
        Vec2 p = Physics2D::ClosestPoint(k.from, k.c);
        EXPECT_NEAR(p.x, k.expected.x, 1e-3) << k.c->name();
        EXPECT_NEAR(p.y, k.expected.y, 1e-3) << k.c->name();
    }
}

// A body driven along a one-wide passage from 0.3 off its centre line, its velocity set anew each
// step as an actor's run does: a frictionless rounded body slides round the mouth's corner into
// it (also where the corner runs from a round end onto a straight side); a box, or a rounded body
// whose friction holds it on the corner, stops at the mouth.
TEST_F(BodiesTest, ARoundedFrictionlessBodySlidesRoundACornerIntoAPassage) {
    struct Case {
        Vec2 size;  // a horizontal capsule's, or the box's
        bool up;    // along the passage: up, else right
        bool rounded;
        float friction;
        bool getsIn;
    };
    // The sizes fit the passage but start partly in front of a wall: a width of 0.8 centred at 0.3
    // reaches 0.7, and a height of 0.45 reaches 0.525, both past the edge at 0.5. Getting in
    // therefore needs a sideways slide, which the flat boxes and the capsule with friction don't
    // manage.
    const Case cases[] = {
        {{0.8f, 0.56f}, true, true, 0, true},     {{0.6f, 0.45f}, false, true, 0, true},
        {{0.8f, 0.56f}, true, false, 0, false},   {{0.6f, 0.45f}, false, false, 0, false},
        {{0.8f, 0.56f}, true, true, 0.4f, false},
    };
    for (const Case& k : cases) {
        // Each case starts in an empty world; otherwise the walls and the runner of the case
        // before would stand in the way.
        Loop::ResetWorld();
        World::CreateScene("Passage");
        // Walls on both sides of the passage, |across| <= 0.5, from 1 along the way on.
        for (float side : {2.0f, -2.0f}) Box(Make("Wall", k.up ? Vec2{side, 5} : Vec2{5, side}), k.up ? Vec2{3, 8} : Vec2{8, 3});
        GameObject* o = Make("Runner", k.up ? Vec2{0.3f, 0} : Vec2{0, 0.3f});
        auto* rb = Body(o);
        Collider2D* body = nullptr;
        if (k.rounded) {
            auto* capsule = o->AddComponent<CapsuleCollider2D>();
            capsule->size = k.size;
            capsule->direction = CapsuleDirection2D::Horizontal;
            body = capsule;
        } else {
            body = Box(o, k.size);
        }
        body->friction = k.friction;
        const Vec2 way = k.up ? Vec2{0, 1} : Vec2{1, 0};
        // Set again before every step because contact with the corner takes speed away.
        // Unhindered, 75 steps at speed 2 cover 3 units, so a body that slides in has room to pass
        // the limit of 2, while one held at the mouth stays short of the walls' start at 1.
        for (int i = 0; i < 75; ++i) {
            rb->setVelocity(way * 2.0f);
            Steps(1);
        }
        const float along = Vec2::Dot(o->position().xy(), way);
        EXPECT_EQ(along > 2.0f, k.getsIn) << "size " << k.size.x << "x" << k.size.y << " rounded " << k.rounded << " friction " << k.friction
                                          << ": " << along << " along";
    }
}
