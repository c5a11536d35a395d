/*
 * Checks how painted grid cells become collision boxes, from the merge function alone up to a
 * collider in a stepped physics scene. Cells reach the collider through SetCells, by a direct
 * write to its list, or from a Tilemap on the same object, and the tests read the result back as
 * boxes, bounds, closest points and scene queries. SetCells and ClearCells show in queries
 * straight away, while a direct write is checked only after a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/cell_merge.h"
#include "engine/physics/tilemap_collider2d.h"
#include "engine/render/tilemap.h"
#include "physics_fixture.h"

using namespace engine;
using namespace physics_testing;

TEST(CellMerge, RowsThenEqualRunsStacked) {
    struct Case {
        const char* name;
        std::vector<Vec2i> cells;
        std::vector<CellRect> rects;
    };
    // Rectangles are x, y, width, height, and the comparison also fixes their order. In the L
    // shape, row 0 is a run 3 wide while rows 1 and 2 each hold a run 1 wide at x 0. Only those
    // equal runs stack, giving {0, 1, 1, 2}.
    std::vector<Case> cases = {
        {"empty", {}, {}},
        {"one", {{3, 4}}, {{3, 4, 1, 1}}},
        {"row with a gap", {{0, 0}, {1, 0}, {3, 0}}, {{0, 0, 2, 1}, {3, 0, 1, 1}}},
        {"column", {{2, 0}, {2, 1}, {2, 2}}, {{2, 0, 1, 3}}},
        {"block, unsorted, duplicated", {{1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 0, 2, 2}}},
        {"L shape", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, {{0, 0, 3, 1}, {0, 1, 1, 2}}},
        {"negative cells", {{-2, -1}, {-1, -1}}, {{-2, -1, 2, 1}}},
        {"same run, rows apart", {{0, 0}, {0, 2}}, {{0, 0, 1, 1}, {0, 2, 1, 1}}},
    };
    for (auto& k : cases) EXPECT_EQ(MergeCells(k.cells), k.rects) << k.name;
}

class TilemapColliderTest : public PhysicsTest {};

TEST_F(TilemapColliderTest, PaintedCellsBlockAndAnswerQueries) {
    // A room's walls: a ring of cells around a 4 x 4 floor from (0, 0) to (4, 4).
    std::vector<Vec2i> ring;
    // Each corner is pushed twice, so the merge has to drop duplicates. The full rows at y -1 and
    // y 4 become boxes 6 wide, and the two side runs on rows 0 to 3 stack into columns 4 high.
    for (int i = -1; i <= 4; ++i) {
        ring.push_back({i, -1});
        ring.push_back({i, 4});
        ring.push_back({-1, i});
        ring.push_back({4, i});
    }
    GameObject* wallsObject = Make("Walls", {0, 0}, 10);
    auto* walls = wallsObject->AddComponent<TilemapCollider2D>();
    walls->SetCells(ring);
    EXPECT_EQ(walls->boxes().size(), 4u) << "two rows and two columns";
    EXPECT_EQ(Physics2D::OverlapPoint({-0.5f, 2}, 1 << 10), walls) << "rebuilt at once";
    EXPECT_EQ(Physics2D::OverlapPoint({2, 2}, 1 << 10), nullptr);
    Vec2 p = walls->ClosestPoint({2, 2.5f});
    EXPECT_NEAR(Vec2::Distance(p, {2, 2.5f}), 1.5f, 1e-4) << "nearest wall face is 1.5 away";
    RaycastHit2D hit = Physics2D::Raycast({2, 2}, {1, 0}, 10, 1 << 10);
    EXPECT_NEAR(hit.point.x, 4, 1e-4);

    GameObject* hero = Make("Hero", {2, 2}, 6);
    hero->AddComponent<ContactLog>();
    auto* rb = Body(hero);
    Circle(hero, 0.3f);
    rb->setVelocity({0, 5});
    Steps(40);
    // The wall face is at y 4 and the circle's radius is 0.3, so its centre should stop at 3.7.
    // The limit leaves 0.01 for solver slack.
    EXPECT_LT(hero->position().y, 3.71f) << "stopped by the top wall";
    EXPECT_EQ(Count("Hero:CollisionEnter:Walls"), 1);
    // Sliding along the wall over several merged boxes stays one contact.
    rb->setVelocity({5, 5});
    Steps(20);
    EXPECT_EQ(Count("Hero:CollisionEnter:Walls"), 1);
    EXPECT_EQ(Count("Hero:CollisionExit:Walls"), 0);

    walls->ClearCells();
    EXPECT_EQ(Physics2D::OverlapPoint({-0.5f, 2}, 1 << 10), nullptr);
    // Queries see the cleared cells immediately, but the exit message is only expected once a step
    // has compared contacts.
    Steps(1);
    EXPECT_EQ(Count("Hero:CollisionExit:Walls"), 1);
}

TEST_F(TilemapColliderTest, CellSizeAndOffsetPlaceTheBoxes) {
    GameObject* o = Make("Grid", {10, 0});
    auto* tiles = o->AddComponent<TilemapCollider2D>();
    tiles->cellSize = {0.5f, 0.5f};
    tiles->offset = {0, 1};
    tiles->SetCells({{0, 0}, {1, 0}});
    // A cell's corner is object position plus offset plus cell times cellSize: x runs from 10 to
    // 10 + 2 * 0.5 = 11, and y starts at 0 + 1.
    Bounds2D b = tiles->bounds();
    EXPECT_NEAR(b.min.x, 10, 1e-4);
    EXPECT_NEAR(b.max.x, 11, 1e-4);
    EXPECT_NEAR(b.min.y, 1, 1e-4);
    EXPECT_NEAR(b.max.y, 1.5f, 1e-4);
    tiles->cells.push_back({2, 0});  // written directly: picked up at the next step
    Steps(1);
    EXPECT_NEAR(tiles->bounds().max.x, 11.5f, 1e-4);
}

TEST_F(TilemapColliderTest, FollowsTheTilemapOnItsObject) {
    GameObject* o = Make("WallMap", {0, 0}, 10);
    auto* map = o->AddComponent<Tilemap>();
    auto* walls = o->AddComponent<TilemapCollider2D>();
    auto tile = Tile::Create(nullptr);
    // Cells and tiles pair up by index, and a null tile erases its cell. No step runs in this
    // test, so the collider must follow each map change at once, even for a tile without a sprite.
    map->SetTiles({{2, 3, 0}, {3, 3, 0}}, {tile, tile});
    EXPECT_TRUE(walls->HasCell({2, 3}));
    EXPECT_TRUE(walls->HasCell({3, 3}));
    map->SetTiles({{2, 3, 0}}, {nullptr});
    EXPECT_FALSE(walls->HasCell({2, 3}));
    map->ClearAllTiles();
    EXPECT_FALSE(walls->HasCell({3, 3}));
}

// A collider of many boxes answers its closest point from the broad phase: the same nearest
// distance as a walk over every box, for points inside, between, beside and far outside.
TEST_F(TilemapColliderTest, ClosestPointOfManyBoxesIsTheNearestBox) {
    std::vector<Vec2i> cells;  // every other cell of a 30 x 30 square: 225 boxes that never merge
    for (int x = 0; x < 30; x += 2)
        for (int y = 0; y < 30; y += 2) cells.push_back({x, y});
    auto* walls = Make("Walls", {0, 0}, 10)->AddComponent<TilemapCollider2D>();
    walls->SetCells(cells);
    Steps(1);
    ASSERT_EQ(walls->boxes().size(), cells.size());
    // Brute-force reference: on each axis the gap is zero within the cell, otherwise the distance
    // to the nearer side. For x -3 and the cell at 0 that is max(3, 0, -4) = 3.
    auto nearest = [&](Vec2 p) {
        float best = 1e30f;
        for (Vec2i c : cells) {
            const float dx = std::max({c.x - p.x, 0.0f, p.x - (c.x + 1.0f)});
            const float dy = std::max({c.y - p.y, 0.0f, p.y - (c.y + 1.0f)});
            best = std::min(best, std::sqrt(dx * dx + dy * dy));
        }
        return best;
    };
    // The point (1.5, 1.5) lies equally far from four cells, about 0.707, so the loop compares
    // distances rather than the points returned.
    std::vector<Vec2> points = {{4.5f, 6.5f}, {1.5f, 1.5f}, {-3, 12.25f}, {14.2f, 40}, {200, -150}, {29.5f, 29.9f}};
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) points.push_back({Random::Range(-20.0f, 50.0f), Random::Range(-20.0f, 50.0f)});
    for (Vec2 p : points) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        const Vec2 q = walls->ClosestPoint(p);
        EXPECT_NEAR(Vec2::Distance(p, q), nearest(p), 1e-3f);
        // The distance check alone would accept a point that is equally far away but on no box.
        EXPECT_LE(nearest(q), 1e-3f) << "the answer lies on a box";
    }
    EXPECT_EQ(walls->ClosestPoint({4.5f, 6.5f}), (Vec2{4.5f, 6.5f})) << "inside a box: the point itself";
}
