/*
 * Runs the dungeon generators, and the painters they draw with, on three tilemaps built in SetUp:
 * floor, walls and lock wall. Wire gives a generator these painters and the walk options before it
 * runs, and ExpectPainted then compares the painted maps with the generator's floor set. The last
 * two tests leave the generators out and call a painter or the colour component directly.
 */
#include <gtest/gtest.h>

#include "engine/reflect/registry.h"
#include "engine/render/tilemap.h"
#include "game/dungeon/generator/room_generators.h"
#include "support/world_fixture.h"

using namespace engine;

// The generator components and their painters, on tilemaps of their own.
class RoomGeneratorShellTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The tiles are told apart by identity, so a comparison such as GetTile(...) == wallTile
        // shows which one was painted.
        floorTile = Tile::Create(nullptr);
        wallTile = Tile::Create(nullptr);
        lockTile = Tile::Create(nullptr);
        floor = Painter("Floor");
        walls = Painter("Walls");
        lock = Painter("Lock");
        floor->floorTile.TileBases = {floorTile};
        // The wall kinds listed here share one tile, so the tests check where walls stand and not
        // which shape was picked for a cell.
        for (CustomTileBase* kind :
             {&walls->topWall, &walls->sideLeftWall, &walls->sideRightWall, &walls->bottomWall,
              &walls->wallInnerCornerDownLeft, &walls->wallInnerCornerDownRight, &walls->wallDiagonalCornerDownLeft,
              &walls->wallDiagonalCornerDownRight, &walls->wallDiagonalCornerUpLeft,
              &walls->wallDiagonalCornerUpRight, &walls->wallFull, &walls->wallFullEightDirections,
              &walls->wallBottmEightDirections})
            kind->TileBases = {wallTile};
        // One tile at (50, 50) marks the lock wall: a generator run that cleared or painted this
        // map would lose the cell or change the count of 1.
        lock->tilemap()->SetTiles({{50, 50, 0}}, {lockTile});
        options = std::make_shared<ProceduralMap::SimpleWalkOptions>();
        options->step = 6;
        options->times = 3;
    }
    MapVisualizer* Painter(const std::string& name) {
        GameObject* o = World::CreateGameObject(name);
        o->AddComponent<Tilemap>();
        return o->AddComponent<MapVisualizer>();
    }
    // Returns the concrete type, so a test can wrap AddComponent in it and still reach members
    // such as _boxSize or _count.
    template <class G> G* Wire(G* gen) {
        gen->_options = options;
        gen->_mapVisualizer = floor;
        gen->_wallVisualizer = walls;
        gen->_bossLockWallVisualizer = lock;
        return gen;
    }
    // Floor tiles exactly on the floor set, walls only off it, the lock wall untouched.
    void ExpectPainted(const SimpleRandomWalkGenerator& gen) {
        ASSERT_NE(gen.Floors(), nullptr);
        ASSERT_FALSE(gen.Floors()->empty());
        // Equal counts plus a tile on each floor cell prove an exact match: with 40 cells and 40
        // tiles, a stray tile would leave some cell bare.
        EXPECT_EQ(floor->tilemap()->tileCount(), static_cast<int>(gen.Floors()->size()));
        EXPECT_GT(walls->tilemap()->tileCount(), 0);
        for (Vec2i c : *gen.Floors()) {
            EXPECT_TRUE(floor->HasTile({c.x, c.y, 0}));
            EXPECT_FALSE(walls->HasTile({c.x, c.y, 0}));
        }
        EXPECT_EQ(lock->tilemap()->tileCount(), 1);
        EXPECT_TRUE(lock->HasTile({50, 50, 0}));
    }

    std::shared_ptr<Tile> floorTile, wallTile, lockTile;
    MapVisualizer *floor = nullptr, *walls = nullptr, *lock = nullptr;
    std::shared_ptr<ProceduralMap::SimpleWalkOptions> options;
};

TEST_F(RoomGeneratorShellTest, EveryGeneratorRepaintsFloorAndWallsButNotTheLockWall) {
    GameObject* o = World::CreateGameObject("Generators");
    auto* walk = Wire(o->AddComponent<SimpleRandomWalkGenerator>());
    auto* corridors = Wire(o->AddComponent<CorridorFirstGenerator>());
    auto* box = Wire(o->AddComponent<BFSMapGenerator>());
    box->_boxSize = 20;
    // The three share the floor and walls painters, so a generator also has to clear what the one
    // before it drew.
    for (SimpleRandomWalkGenerator* gen : {static_cast<SimpleRandomWalkGenerator*>(walk),
                                           static_cast<SimpleRandomWalkGenerator*>(corridors),
                                           static_cast<SimpleRandomWalkGenerator*>(box)}) {
        EXPECT_EQ(gen->Floors(), nullptr);
        // A stale tile from before the run must go.
        floor->tilemap()->SetTiles({{-90, -90, 0}}, {floorTile});
        walls->tilemap()->SetTiles({{-90, -90, 0}}, {wallTile});
        gen->Generator();
        ExpectPainted(*gen);
        EXPECT_FALSE(floor->HasTile({-90, -90, 0}));
        EXPECT_FALSE(walls->HasTile({-90, -90, 0}));
        gen->Generator();  // a second run starts from cleared maps
        ExpectPainted(*gen);
    }
    ASSERT_FALSE(box->rooms.empty());
    // By name, as scene events call them: the overridable slots run the room box's own steps.
    EXPECT_TRUE(CallMethodByName(box, "Clear"));
    // After Clear the floor set is empty but not null, unlike before the first run.
    EXPECT_TRUE(box->rooms.empty());
    EXPECT_TRUE(box->tilesCorridor.empty());
    EXPECT_TRUE(box->Floors()->empty());
    EXPECT_EQ(floor->tilemap()->tileCount(), 0);
    EXPECT_EQ(walls->tilemap()->tileCount(), 0);
    EXPECT_EQ(lock->tilemap()->tileCount(), 1);
    EXPECT_TRUE(CallMethodByName(box, "Generator"));
    EXPECT_FALSE(box->rooms.empty());
}

TEST_F(RoomGeneratorShellTest, CorridorFirstWithoutWalksIsItsCorridorsAlone) {
    options->step = 0;
    auto* gen = Wire(World::CreateGameObject("Corridors")->AddComponent<CorridorFirstGenerator>());
    EXPECT_EQ(gen->_length, 5);
    EXPECT_EQ(gen->_count, 10);
    // One corridor of length 5 plus the start makes 6 cells, as a walk of step 0 adds none. The
    // defaults are checked first because this line changes one of them.
    gen->_count = 1;
    gen->Generator();
    // The start and five cells in one straight line.
    ASSERT_EQ(gen->Floors()->size(), 6u);
    EXPECT_TRUE(gen->Floors()->contains({0, 0}));
}

TEST_F(RoomGeneratorShellTest, PaintsAreOneBatchEachAndLeaveOtherCells) {
    Tilemap* map = floor->tilemap();
    int batches = 0;
    std::size_t cells = 0;
    map->AddChangeListener([&](const std::vector<Vec3i>& touched) {
        ++batches;
        cells = touched.size();
    });
    ProceduralMap::CellSet three;
    for (Vec2i c : {Vec2i{0, 0}, Vec2i{1, 0}, Vec2i{2, 0}}) three.insert(c);
    floor->SetFloorTiles(three);
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(cells, 3u);
    ProceduralMap::CellSet other;
    other.insert({5, 5});
    floor->SetTiles(other, lockTile);
    EXPECT_EQ(batches, 2);
    EXPECT_EQ(map->GetTile({5, 5, 0}), lockTile);
    EXPECT_EQ(map->GetTile({0, 0, 0}), floorTile);  // other cells stay
    // With a single entry in TileBases the choice can only fall on wallTile.
    CustomTileBase choice;
    choice.TileBases = {wallTile};
    floor->SetTiles(other, choice);
    EXPECT_EQ(batches, 3);
    EXPECT_EQ(map->GetTile({5, 5, 0}), wallTile);
    std::uint64_t version = map->version();
    floor->SetFloorTiles({});  // nothing to change
    EXPECT_EQ(map->version(), version);
    // Three floor cells and (5, 5), which was painted twice but counts once.
    EXPECT_EQ(map->tileCount(), 4);
    EXPECT_TRUE(floor->HasTile({1, 0, 0}));
    // z is part of the cell, so the same x and y one layer up is empty.
    EXPECT_FALSE(floor->HasTile({1, 0, 1}));
    floor->Clear();
    EXPECT_EQ(map->tileCount(), 0);
    // SetUp filled wall tiles for the walls painter alone, so the floor painter has none to give
    // for a mark.
    EXPECT_EQ(floor->GetTileByMark(85), nullptr);
    EXPECT_EQ(walls->GetTileByMark(8), wallTile);
}

TEST_F(RoomGeneratorShellTest, ColorControllerTintsItsTilemapOnCall) {
    auto* tint = World::CreateGameObject("Tint")->AddComponent<TilemapColorController>();
    EXPECT_EQ(tint->targetColor, (Color{0, 0, 0, 0}));
    EXPECT_TRUE(CallMethodByName(tint, "ToColor"));  // no tilemap: nothing
    tint->tilemap = floor->tilemap();
    tint->targetColor = {0.5f, 0.25f, 1, 0.75f};
    // Setting the fields changes nothing by itself; the map stays white until ToColor is called.
    EXPECT_EQ(floor->tilemap()->GetColor(), Color::White());
    EXPECT_TRUE(CallMethodByName(tint, "ToColor"));
    EXPECT_EQ(floor->tilemap()->GetColor(), (Color{0.5f, 0.25f, 1, 0.75f}));
}
