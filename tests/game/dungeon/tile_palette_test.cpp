/*
 * Checks how a palette turns wall marks and floor cells into tiles. A mark is an eight-bit picture
 * of the floor around a wall cell: up is 128, then clockwise by halves down to up-left at 1. A
 * lookup asks the straight tables first and the eight-direction tables second, and the later match
 * is kept. Variants come from the shared engine::Random, so tests of random picks seed it, record
 * its draws, seed it again and compare the palette with the recording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/dungeon/generator/tile_id.h"
#include "game/dungeon/generator/tile_palette.h"

using engine::Vec3i;
using ProceduralMap::CellSet;
using ProceduralMap::TileId;
using ProceduralMap::WallCells;
using Palette = ProceduralMap::TilePalette<TileId>;

namespace {

// The values double as tile ids, so the enum is unscoped and converts to int. Top is 0, so the
// checks rely on id 0 being a real tile and not TileId::None().
enum Kind {
    Top,
    SideLeft,
    SideRight,
    Bottom,
    InnerDownLeft,
    InnerDownRight,
    DiagonalDownLeft,
    DiagonalDownRight,
    DiagonalUpLeft,
    DiagonalUpRight,
    Full,
    FullEight,
    BottomEight,
    Floor = 100,
};

TileId Id(int v) { return TileId{v}; }

// One tile per kind, so a tile names its kind.
Palette KindPalette() {
    // With one variant in each list no lookup draws from the random source, so tests using this
    // palette unchanged need no seed.
    Palette p;
    p.floorTile.TileBases = {Id(Floor)};
    p.topWall.TileBases = {Id(Top)};
    p.sideLeftWall.TileBases = {Id(SideLeft)};
    p.sideRightWall.TileBases = {Id(SideRight)};
    p.bottomWall.TileBases = {Id(Bottom)};
    p.wallInnerCornerDownLeft.TileBases = {Id(InnerDownLeft)};
    p.wallInnerCornerDownRight.TileBases = {Id(InnerDownRight)};
    p.wallDiagonalCornerDownLeft.TileBases = {Id(DiagonalDownLeft)};
    p.wallDiagonalCornerDownRight.TileBases = {Id(DiagonalDownRight)};
    p.wallDiagonalCornerUpLeft.TileBases = {Id(DiagonalUpLeft)};
    p.wallDiagonalCornerUpRight.TileBases = {Id(DiagonalUpRight)};
    p.wallFull.TileBases = {Id(Full)};
    p.wallFullEightDirections.TileBases = {Id(FullEight)};
    p.wallBottmEightDirections.TileBases = {Id(BottomEight)};
    return p;
}

// Shows where the shared generator stands: equal values after the same seed mean that the same
// draws came before. The wide range makes a chance match very unlikely.
int NextDraw() { return engine::Random::Range(0, 1 << 30); }

}  // namespace

struct MarkCase {
    int mark;
    TileId tile;
};

class TileByMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(TileByMark, ChoosesTheKindOfTheMark) {
    EXPECT_EQ(KindPalette().GetTileByMark(GetParam().mark), GetParam().tile) << GetParam().mark;
}

// Mark 199 is 128+64+4+2+1: its straight bits give projection 8+1=9, which wallFull holds, yet the
// inner corner wins. List each mark once only, since the test name is built from it and GoogleTest
// rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Marks, TileByMark,
                         ::testing::Values(MarkCase{8, Id(Top)},              // floor below only
                                           MarkCase{128, Id(Bottom)},         // floor above only
                                           MarkCase{32, Id(SideLeft)},        // floor to the right only
                                           MarkCase{2, Id(SideRight)},        // floor to the left only
                                           MarkCase{241, Id(InnerDownLeft)},  // also straight top: the eight table wins
                                           MarkCase{199, Id(InnerDownRight)}, MarkCase{64, Id(DiagonalDownLeft)},
                                           MarkCase{1, Id(DiagonalDownRight)}, MarkCase{16, Id(DiagonalUpLeft)},
                                           MarkCase{80, Id(DiagonalUpLeft)}, MarkCase{4, Id(DiagonalUpRight)},
                                           MarkCase{5, Id(DiagonalUpRight)}, MarkCase{65, Id(BottomEight)},
                                           MarkCase{20, Id(FullEight)},
                                           MarkCase{34, Id(Full)},         // right and left: projection 5
                                           MarkCase{255, Id(Top)},         // projection 15
                                           MarkCase{85, TileId::None()}),  // only the diagonals: no table
                         [](const auto& info) { return "mark" + std::to_string(info.param.mark); });

// Every mark: the eight-direction kind when a table holds it, else the straight kind.
TEST(TileByMark, EveryMarkFollowsTheTables) {
    using H = ProceduralMap::WallTypesHelper;
    const Palette p = KindPalette();
    const std::vector<std::pair<const ProceduralMap::MarkTable*, int>> straight{{&H::wallTop, Top},
                                                                                {&H::wallSideLeft, SideLeft},
                                                                                {&H::wallSideRight, SideRight},
                                                                                {&H::wallBottm, Bottom},
                                                                                {&H::wallFull, Full}};
    const std::vector<std::pair<const ProceduralMap::MarkTable*, int>> eight{
        {&H::wallInnerCornerDownLeft, InnerDownLeft},       {&H::wallInnerCornerDownRight, InnerDownRight},
        {&H::wallDiagonalCornerDownLeft, DiagonalDownLeft}, {&H::wallDiagonalCornerDownRight, DiagonalDownRight},
        {&H::wallDiagonalCornerUpLeft, DiagonalUpLeft},     {&H::wallDiagonalCornerUpRight, DiagonalUpRight},
        {&H::wallFullEightDirections, FullEight},           {&H::wallBottmEightDirections, BottomEight}};
    int untiled = 0;
    for (int mark = 1; mark < 256; ++mark) {
        TileId expected = TileId::None();
        // Straight tables hold four-bit projections and eight-direction tables hold whole marks,
        // hence the different keys. This loop has to run first so that a match in the next one
        // overwrites it, as with 241, where Top gives way to InnerDownLeft.
        for (auto [t, k] : straight)
            if (t->contains(H::Dir4Projection(mark))) expected = Id(k);
        for (auto [t, k] : eight)
            if (t->contains(mark)) expected = Id(k);
        EXPECT_EQ(p.GetTileByMark(mark), expected) << mark;
        untiled += expected.IsNone() ? 1 : 0;
    }
    // A mark with a straight bit projects to 1 to 15, which the straight tables cover, so only
    // marks made of diagonal bits can stay without a tile. 85 is 64+16+4+1, all four diagonals.
    EXPECT_EQ(untiled, 1);  // 85
}

TEST(TileVariants, NoneOneOrARandomVariant) {
    ProceduralMap::TileVariants<TileId> v;
    engine::Random::Seed(4);
    EXPECT_TRUE(v.GetRandomTile().IsNone());
    v.TileBases = {Id(7)};
    EXPECT_EQ(v.GetRandomTile(), Id(7));
    // Neither of those drew from the shared source.
    const int next = NextDraw();
    engine::Random::Seed(4);
    EXPECT_EQ(NextDraw(), next);

    // Replays the pick by hand: one Range(0, 3) gives an index of 0 to 2, and the same seed must
    // make GetRandomTile choose that very variant.
    v.TileBases = {Id(1), Id(2), Id(3)};
    engine::Random::Seed(4);
    const int index = engine::Random::Range(0, 3);
    engine::Random::Seed(4);
    EXPECT_EQ(v.GetRandomTile(), v.TileBases[static_cast<std::size_t>(index)]);
}

// A mark in a straight and an eight-direction table draws for both; the second draw is kept.
TEST(TileByMark, EveryMatchingTableDrawsInTableOrder) {
    Palette p = KindPalette();
    p.topWall.TileBases = {Id(10), Id(11), Id(12)};
    p.wallInnerCornerDownLeft.TileBases = {Id(20), Id(21), Id(22), Id(23), Id(24)};
    for (int seed = 0; seed < 10; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        // This draw belongs to topWall's three variants. Its result is dropped, but it moves the
        // generator on: mark 241 projects to 8+4=12, a wallTop value, so the lookup draws there
        // before it draws among the five corner variants.
        engine::Random::Range(0, 3);
        const int kept = engine::Random::Range(0, 5);
        const int after = NextDraw();
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        EXPECT_EQ(p.GetTileByMark(241), Id(20 + kept));
        // Equal only if the lookup took exactly those two draws.
        EXPECT_EQ(NextDraw(), after);
    }
}

TEST(TilePalette, FloorBatchHasAFreshVariantPerCellInSetOrder) {
    Palette p = KindPalette();
    p.floorTile.TileBases = {Id(50), Id(51), Id(52), Id(53)};
    // The cells are in no sorted order, so the batch matches only if CellSet keeps insertion order
    // and the palette draws once per cell in that order.
    const CellSet cells{{3, 4}, {-1, 2}, {0, 0}, {9, 9}, {3, 5}};
    engine::Random::Seed(17);
    std::vector<TileId> expected;
    for (std::size_t i = 0; i < cells.size(); ++i) expected.push_back(Id(50 + engine::Random::Range(0, 4)));
    engine::Random::Seed(17);
    const auto batch = p.FloorTiles(cells);
    EXPECT_EQ(batch.cells, (std::vector<Vec3i>{{3, 4, 0}, {-1, 2, 0}, {0, 0, 0}, {9, 9, 0}, {3, 5, 0}}));
    EXPECT_EQ(batch.tiles, expected);
}

// A wall cell's z carries its mark, not a height, so the batch replaces it with layer 0. The cell
// with mark 85 stays in the batch with an empty tile, which keeps cells and tiles paired by index.
TEST(TilePalette, WallBatchPutsEachCellOnLayerZeroWithTheTileOfItsMark) {
    const auto batch = KindPalette().WallTiles(WallCells{{0, 1, 8}, {0, -1, 128}, {4, 4, 85}, {-2, 3, 241}});
    EXPECT_EQ(batch.cells, (std::vector<Vec3i>{{0, 1, 0}, {0, -1, 0}, {4, 4, 0}, {-2, 3, 0}}));
    EXPECT_EQ(batch.tiles, (std::vector<TileId>{Id(Top), Id(Bottom), TileId::None(), Id(InnerDownLeft)}));
}

TEST(TilePalette, EmptySetsGiveEmptyBatchesAndSingleTilesNeverDraw) {
    const Palette p = KindPalette();
    EXPECT_TRUE(p.FloorTiles({}).cells.empty());
    EXPECT_TRUE(p.FloorTiles({}).tiles.empty());
    EXPECT_TRUE(p.WallTiles({}).tiles.empty());
    engine::Random::Seed(8);
    const auto batch = Palette::Tiles(CellSet{{1, 1}, {2, 1}}, Id(9));
    EXPECT_EQ(batch.cells, (std::vector<Vec3i>{{1, 1, 0}, {2, 1, 0}}));
    EXPECT_EQ(batch.tiles, (std::vector<TileId>{Id(9), Id(9)}));
    const int next = NextDraw();
    engine::Random::Seed(8);
    EXPECT_EQ(NextDraw(), next);
    // An empty choice leaves its cells without a tile.
    const auto none = Palette::Tiles(CellSet{{1, 1}}, ProceduralMap::TileVariants<TileId>{});
    EXPECT_EQ(none.tiles, (std::vector<TileId>{TileId::None()}));
}
