/*
 * Runs overlap, ray, line and closest-point queries against a small fixed scene and compares the
 * hits with positions worked out by hand. SetUp places a circle on either side of the origin and a
 * wide box above it, each on its own layer, so a mask can single one out. The queries mostly run
 * without a step, because the fixture's helpers sync the colliders as they are made; a step is run
 * where a pending destroy or a contact is needed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

using namespace engine;
using namespace physics_testing;

namespace {
constexpr int kPlayer = 6, kEnemy = 7, kWall = 10;

std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
    std::vector<std::string> out;
    for (auto* c : found) out.push_back(c->gameObject()->name());
    // The order of overlap results is not relied on, so the names are sorted and the expected
    // lists are alphabetical.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

class QueriesTest : public PhysicsTest {
protected:
    // A hero, a monster and a wall near the origin, each on its own layer.
    void SetUp() override {
        PhysicsTest::SetUp();
        // Hero covers x -1.25 to -0.75, Monster 0.75 to 1.25, and Wall x -2 to 2 and y 2.5 to 3.5;
        // the distances in the tests follow from these.
        hero = Circle(Make("Hero", {-1, 0}, kPlayer), 0.25f);
        monster = Circle(Make("Monster", {1, 0}, kEnemy), 0.25f);
        wall = Box(Make("Wall", {0, 3}, kWall), {4, 1});
    }
    Collider2D* hero = nullptr;
    Collider2D* monster = nullptr;
    Collider2D* wall = nullptr;
};

TEST_F(QueriesTest, OverlapCircleByMask) {
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 3, Physics2D::kAllLayers)),
              (std::vector<std::string>{"Hero", "Monster", "Wall"}));
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 3, 1 << kEnemy)), (std::vector<std::string>{"Monster"}));
    // Two colliders match, and which one comes back is left open.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 3, (1 << kWall) | (1 << kEnemy)) != nullptr, true);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 3, 1 << kWall), wall);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.7f, Physics2D::kAllLayers), nullptr) << "0.75 from both";
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.8f, 1 << kPlayer), hero);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 3, LayerMask::Nothing()), nullptr);
}

TEST_F(QueriesTest, OverlapBoxTurnsByItsAngle) {
    // A long thin box along the diagonal reaches (1, 1) but not (1, -1).
    Collider2D* up = Circle(Make("Up", {2, 2}, kEnemy), 0.2f);
    Circle(Make("Down", {2, -2}, kEnemy), 0.2f);
    // Half of length 6 turned by 45 degrees ends near (2.12, 2.12), just past Up's centre. Down
    // lies about 2.83 from the box's axis, so a turn the wrong way would find it instead.
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {6, 0.2f}, 45, 1 << kEnemy)), (std::vector<std::string>{"Up"}));
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {6, 0.2f}, 45, 1 << kEnemy), up);
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {2.6f, 2.6f}, 360, Physics2D::kAllLayers)),
              (std::vector<std::string>{"Hero", "Monster"}))
        << "360 degrees is the upright box";
}

TEST_F(QueriesTest, TriggersAreHitUnlessSwitchedOff) {
    auto* zone = Box(Make("Zone", {0, -3}, kEnemy), {1, 1}, true);
    EXPECT_TRUE(Physics2D::queriesHitTriggers());
    EXPECT_EQ(Physics2D::OverlapPoint({0, -3}, Physics2D::kAllLayers), zone);
    EXPECT_EQ(Physics2D::Raycast({0, -6}, {0, 1}, 10, 1 << kEnemy).collider, zone);
    Physics2D::setQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -3}, Physics2D::kAllLayers), nullptr);
    EXPECT_FALSE(Physics2D::Raycast({0, -6}, {0, 1}, 10, 1 << kEnemy));
}

TEST_F(QueriesTest, RaycastGivesPointNormalDistanceAndRespectsLengthAndMask) {
    // The direction has length 2, yet the distance comes back as 2.5 world units, so it is
    // normalised and not used as a scale.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, 2}, Physics2D::kInfinity, 1 << kWall);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4);
    EXPECT_NEAR(hit.normal.y, -1, 1e-4);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4);
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 2.4f, 1 << kWall)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10)) << "no direction";

    // Sight test of the monsters' AI: the first hit of obstacles and targets together.
    Vec2 from{1, 5};
    // The ray from (1, 5) to (-1, 0) passes the wall's top, y = 3.5, at x = 0.4, well within its
    // width.
    Vec2 toHero = Vec2{-1, 0} - from;
    RaycastHit2D sight = Physics2D::Raycast(from, toHero, 10, (1 << kWall) | (1 << kPlayer));
    EXPECT_EQ(sight.collider, wall) << "the wall stands between";
    // The wall is also in range at 7.5, but the hero's edge at 4.75 is nearer.
    RaycastHit2D clear = Physics2D::Raycast({-1, -5}, {0, 1}, 10, (1 << kWall) | (1 << kPlayer));
    EXPECT_EQ(clear.collider, hero);

    // Sorted by distance: the hero's edge is at 3.75, the monster's at 5.75.
    auto all = Physics2D::RaycastAll({-5, 0}, {1, 0}, 20, Physics2D::kAllLayers);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, hero);
    EXPECT_EQ(all[1].collider, monster);
    EXPECT_NEAR(all[1].distance, 5.75f, 1e-4);

    RaycastHit2D line = Physics2D::Linecast({-5, 0}, {-1.5f, 0}, Physics2D::kAllLayers);
    EXPECT_FALSE(line) << "ends before the hero";
    EXPECT_EQ(Physics2D::Linecast({-5, 0}, {5, 0}, 1 << kEnemy).collider, monster);
}

TEST_F(QueriesTest, RayStartingInsideAColliderHitsItAtOnceUnlessSwitchedOff) {
    RaycastHit2D hit = Physics2D::Raycast({-1, 0}, {1, 0}, 10, Physics2D::kAllLayers);
    EXPECT_EQ(hit.collider, hero);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.point, (Vec2{-1, 0}));
    Physics2D::setQueriesStartInColliders(false);
    EXPECT_EQ(Physics2D::Raycast({-1, 0}, {1, 0}, 10, Physics2D::kAllLayers).collider, monster);
}

TEST_F(QueriesTest, DefaultMaskSkipsIgnoreRaycastLayer) {
    auto* hidden = Circle(Make("Hidden", {0, -5}, Physics2D::kIgnoreRaycastLayer), 0.5f);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -5}), nullptr);
    // The circle's edge is 2.5 away, within the length of 5, so the miss comes from the default
    // mask.
    EXPECT_FALSE(Physics2D::Raycast({0, -8}, {0, 1}, 5));
    EXPECT_EQ(Physics2D::OverlapPoint({0, -5}, Physics2D::kAllLayers), hidden);
}

TEST_F(QueriesTest, CollidersBeingDestroyedOrDisabledAreNotFound) {
    Destroy(monster->gameObject());
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}, Physics2D::kAllLayers), nullptr) << "already, before the frame ends";
    hero->setEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({-1, 0}, Physics2D::kAllLayers), nullptr);
    // Lets the pending destroy finish; the enable after it is found without a further step.
    Steps(1);
    hero->setEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({-1, 0}, Physics2D::kAllLayers), hero) << "found again at once";
}

TEST_F(QueriesTest, ClosestPointOfBoxAndIsTouching) {
    struct Case {
        Vec2 from, expected;
    };
    std::vector<Case> cases = {
        {{0, 0}, {0, 2.5f}},     // below the face
        {{5, 5}, {2, 3.5f}},     // beyond a corner
        {{0.5f, 3}, {0.5f, 3}},  // inside
    };
    for (auto& k : cases) {
        Vec2 p = wall->ClosestPoint(k.from);
        EXPECT_NEAR(p.x, k.expected.x, 1e-4);
        EXPECT_NEAR(p.y, k.expected.y, 1e-4);
    }
    wall->setEnabled(false);
    Vec2 p = wall->ClosestPoint({0, 0});
    EXPECT_NEAR(p.y, 2.5f, 1e-4) << "a disabled collider still knows its shape";

    EXPECT_FALSE(Physics2D::IsTouching(hero, monster));
    // One side needs a body, as two static colliders form no pair. The move then puts the centres
    // 0.4 apart while the radii add up to 0.5, so the two overlap when the step runs.
    Body(monster->gameObject());
    monster->gameObject()->setPosition({-0.6f, 0});
    Steps(1);
    EXPECT_TRUE(Physics2D::IsTouching(hero, monster));
}

TEST_F(QueriesTest, DebugShapesListEveryFixtureInWorldSpace) {
    auto shapes = Physics2D::DebugShapes();
    ASSERT_EQ(shapes.size(), 3u);
    // The wall is the only polygon, as the other two shapes are circles.
    auto box = std::find_if(shapes.begin(), shapes.end(), [](auto& s) { return s.kind == PhysicsDebugShape::Kind::Polygon; });
    ASSERT_NE(box, shapes.end());
    EXPECT_EQ(box->vertices.size(), 4u);
    EXPECT_NEAR(box->center.y, 3, 1e-4);
    EXPECT_EQ(box->layer, kWall);
    EXPECT_TRUE(box->isStatic);
}
