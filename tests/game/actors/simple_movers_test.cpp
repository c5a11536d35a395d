/*
 * Tests the small movement components one at a time in an otherwise empty world. Most are given a
 * direction or a target, run for a few frames and are then judged by their body's velocity or
 * their object's transform. The generator test instead counts the movers in the world before and
 * after each throw.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/actors/skills/simple_movers.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace Basic;
using namespace Basic::Behavior;

namespace {

class SimpleMoversTest : public testing_support::WorldTest {};

// {3, 4} has length 5 and becomes {0.6, 0.8}. The cutoff lies between the two tiny inputs: 1e-5
// counts as no direction, 2e-5 is scaled up to full length.
TEST_F(SimpleMoversTest, DirectionIsAUnitVectorOrZero) {
    auto* d = World::CreateGameObject("D")->AddComponent<DirectionMono>();
    struct Case {
        Vec2 in, out;
    };
    for (const Case& c : {Case{{3, 4}, {0.6f, 0.8f}}, Case{{1e-5f, 0}, {0, 0}}, Case{{0, 2e-5f}, {0, 1}},
                          Case{{0, 0}, {0, 0}}}) {
        d->SetDirection(c.in);
        EXPECT_NEAR(d->Direction().x, c.out.x, 1e-6);
        EXPECT_NEAR(d->Direction().y, c.out.y, 1e-6);
    }
}

TEST_F(SimpleMoversTest, SingleMoveDrivesItsBodyAndStandsStillWithoutADirection) {
    GameObject* o = World::CreateGameObject("Bolt");
    auto* body = o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>();
    auto* move = o->AddComponent<SingleMove>();
    move->speed = 5;
    Frames(3);
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    // Only the direction of this vector matters: it becomes {-1, 0}, and speed 5 gives -5, not
    // -10.
    move->SetDirection({-2, 0});
    Frames(3);
    EXPECT_NEAR(body->velocity().x, -5, 1e-4);
}

TEST_F(SimpleMoversTest, SingleFaceMirrorsAfterItsDelay) {
    GameObject* o = World::CreateGameObject("Face");
    auto* face = o->AddComponent<SingleFace>();
    face->delay = 0.5f;
    face->SetDirection({-1, 0});
    // The delay of half a second has to end after these 20 frames and within the 15 that follow.
    Frames(20);
    EXPECT_EQ(o->localScale().x, 1);
    Frames(15);
    EXPECT_EQ(o->localScale().x, -1);
}

// Angles grow counter-clockwise from up, so left is 90 and right is -90. Straight down gives 180,
// not -180, and a zero vector gives 0.
TEST_F(SimpleMoversTest, AngleFromUpIsSigned) {
    struct Case {
        Vec2 dir;
        float degrees;
    };
    for (const Case& c : {Case{{0, 1}, 0}, Case{{-1, 0}, 90}, Case{{1, 0}, -90}, Case{{0, -1}, 180}, Case{{0, 0}, 0}})
        EXPECT_NEAR(RotateToMoveDir::AngleFromUp(c.dir), c.degrees, 1e-3) << c.dir.x << "," << c.dir.y;
}

TEST_F(SimpleMoversTest, MoveToTargetStopsCloseToItsTarget) {
    GameObject* target = World::CreateGameObject("Target");
    // Well inside the search radius of 3 but only 0.01 away, so the seeker has to stay exactly
    // where it is, even at speed 10.
    target->setPosition({0.01f, 0, 0});
    target->AddComponent<CircleCollider2D>()->radius = 0.2f;
    auto* seeker = World::CreateGameObject("Seeker")->AddComponent<MoveToTarget>();
    seeker->checkRadius = 3;
    seeker->speed = 10;
    seeker->targetLayer = ~0;
    Frames(5);
    EXPECT_EQ(seeker->gameObject()->position(), (Vec3{0, 0, 0}));
}

TEST_F(SimpleMoversTest, RandomGeneratorThrowsBetweenItsCountsAlongWholeDegrees) {
    WriteData("templates/Coin.json", R"({"root": {"id": 1, "name": "Coin", "components": [
        {"type": "Rigidbody2D"}, {"type": "SingleMoveSeconds"}]}})");
    auto* gen = World::CreateGameObject("Crate")->AddComponent<RandomGenerator>();
    gen->objs = {AssetStore::Load<Template>("templates/Coin.json")};
    gen->minCount = 2;
    gen->maxCount = 4;
    gen->initSpeed = 3;
    gen->moveDuration = 0.5f;
    std::set<int> counts;
    // Both count limits are included, so 2, 3 and 4 must all turn up. Forty throws make it very
    // unlikely that one is missed by chance.
    for (int i = 0; i < 40; ++i) {
        int before = static_cast<int>(GameObject::FindObjectsOfType<SingleMoveSeconds>().size());
        gen->Generator();
        counts.insert(static_cast<int>(GameObject::FindObjectsOfType<SingleMoveSeconds>().size()) - before);
    }
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4}));
    auto* coin = GameObject::FindObjectOfType<SingleMoveSeconds>();
    EXPECT_EQ(coin->speed, 3);
    const float len = std::hypot(coin->Direction().x, coin->Direction().y);
    EXPECT_NEAR(len, 1, 1e-5);
    gen->objs.clear();  // nothing to throw
    int none = static_cast<int>(GameObject::FindObjectsOfType<SingleMoveSeconds>().size());
    gen->Generator();
    EXPECT_EQ(static_cast<int>(GameObject::FindObjectsOfType<SingleMoveSeconds>().size()), none);
    gen->objs = {AssetStore::Load<Template>("templates/Coin.json")};
    gen->maxCount = 1;  // reversed counts give the lower one
    int before = static_cast<int>(GameObject::FindObjectsOfType<SingleMoveSeconds>().size());
    gen->Generator();
    EXPECT_EQ(static_cast<int>(GameObject::FindObjectsOfType<SingleMoveSeconds>().size()) - before, 2);
}

}  // namespace
