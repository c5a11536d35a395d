/*
 * Pins the tables that sort wall marks into kinds. The straight tables hold projections, the four
 * straight bits of a mark packed into 1 to 15, while the eight-direction tables hold whole marks.
 * The tests count how many tables of a list hold a value, compare contents in order and check the
 * projection that leads from one form to the other.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/dungeon/generator/wall_types_helper.h"

using ProceduralMap::MarkTable;
using ProceduralMap::WallTypesHelper;

namespace {

std::vector<int> Values(const MarkTable& t) { return {t.begin(), t.end()}; }

// Tables are referred to by address, so building the lists below reads none of their contents. The
// name serves failure messages and is the key into the map of expected sizes.
struct NamedTable {
    const char* name;
    const MarkTable* table;
};

const std::vector<NamedTable> kStraight{{"wallTop", &WallTypesHelper::wallTop},
                                        {"wallSideLeft", &WallTypesHelper::wallSideLeft},
                                        {"wallSideRight", &WallTypesHelper::wallSideRight},
                                        {"wallBottm", &WallTypesHelper::wallBottm},
                                        {"wallFull", &WallTypesHelper::wallFull}};

const std::vector<NamedTable> kEight{{"wallInnerCornerDownLeft", &WallTypesHelper::wallInnerCornerDownLeft},
                                     {"wallInnerCornerDownRight", &WallTypesHelper::wallInnerCornerDownRight},
                                     {"wallDiagonalCornerDownLeft", &WallTypesHelper::wallDiagonalCornerDownLeft},
                                     {"wallDiagonalCornerDownRight", &WallTypesHelper::wallDiagonalCornerDownRight},
                                     {"wallDiagonalCornerUpLeft", &WallTypesHelper::wallDiagonalCornerUpLeft},
                                     {"wallDiagonalCornerUpRight", &WallTypesHelper::wallDiagonalCornerUpRight},
                                     {"wallFullEightDirections", &WallTypesHelper::wallFullEightDirections},
                                     {"wallBottmEightDirections", &WallTypesHelper::wallBottmEightDirections}};

// How many tables of the list hold the value.
int Holders(const std::vector<NamedTable>& tables, int value) {
    int n = 0;
    for (const NamedTable& t : tables) n += t.table->contains(value) ? 1 : 0;
    return n;
}

}  // namespace

// One holder for each projection means that the order in which the straight tables are asked
// cannot change the kind. wallTop has nine values and wallFull three, which leaves 8 for
// wallBottm, 4 for wallSideLeft and 1 for wallSideRight.
TEST(WallTypesHelper, StraightTablesAreDisjointAndCoverOneToFifteen) {
    EXPECT_EQ(Holders(kStraight, 0), 0);
    for (int p = 1; p <= 15; ++p) EXPECT_EQ(Holders(kStraight, p), 1) << p;
    // A value above 15 could never equal a projection.
    for (const NamedTable& t : kStraight)
        for (int v : Values(*t.table)) EXPECT_LE(v, 15) << t.name;
}

TEST(WallTypesHelper, EightDirectionTablesAreDisjointWithTheirSizes) {
    const std::map<std::string, std::size_t> sizes{
        {"wallInnerCornerDownLeft", 18},    {"wallInnerCornerDownRight", 18}, {"wallDiagonalCornerDownLeft", 1},
        {"wallDiagonalCornerDownRight", 1}, {"wallDiagonalCornerUpLeft", 2},  {"wallDiagonalCornerUpRight", 2},
        {"wallFullEightDirections", 32},    {"wallBottmEightDirections", 1}};
    for (const NamedTable& t : kEight) {
        EXPECT_EQ(t.table->size(), sizes.at(t.name)) << t.name;
        // The size alone would also be right with one value doubled and another lost, so the
        // distinct values are counted as well.
        std::set<int> unique(t.table->begin(), t.table->end());
        EXPECT_EQ(unique.size(), t.table->size()) << t.name << " holds a value twice";
    }
    int held = 0;
    for (int mark = 0; mark < 256; ++mark) {
        EXPECT_LE(Holders(kEight, mark), 1) << mark;
        held += Holders(kEight, mark);
    }
    // The sizes add up to 18+18+1+1+2+2+32+1 = 75. Reaching the same sum over marks 0 to 255 means
    // that no table value lies outside that range.
    EXPECT_EQ(held, 75);
    EXPECT_EQ(Holders(kEight, 85), 0);
}

TEST(WallTypesHelper, TablesKeepTheirValuesInDefinitionOrder) {
    EXPECT_EQ(Values(WallTypesHelper::wallTop), (std::vector<int>{15, 6, 3, 2, 10, 12, 14, 11, 7}));
    EXPECT_EQ(Values(WallTypesHelper::wallFull), (std::vector<int>{13, 5, 9}));
    EXPECT_EQ(Values(WallTypesHelper::wallInnerCornerDownLeft),
              (std::vector<int>{241, 224, 240, 225, 160, 81, 209, 97, 208, 113, 17, 177, 161, 144, 49, 176, 33, 145}));
    EXPECT_EQ(Values(WallTypesHelper::wallInnerCornerDownRight),
              (std::vector<int>{199, 195, 131, 135, 130, 69, 197, 67, 133, 71, 68, 198, 194, 132, 70, 134, 196, 66}));
    EXPECT_EQ(Values(WallTypesHelper::wallFullEightDirections),
              (std::vector<int>{20,  228, 147, 116, 23,  22,  52, 21,  84, 18, 36, 19, 100, 151, 244, 150,
                                180, 229, 211, 245, 215, 117, 87, 101, 83, 82, 37, 53, 86,  213, 212, 149}));
    EXPECT_EQ(Values(WallTypesHelper::wallDiagonalCornerUpLeft), (std::vector<int>{16, 80}));
    EXPECT_EQ(Values(WallTypesHelper::wallDiagonalCornerUpRight), (std::vector<int>{4, 5}));
    EXPECT_FALSE(WallTypesHelper::wallTop.contains(-1));
    // 271 has 15 in its low eight bits, and wallTop holds 15, so this fails if contains wraps the
    // value instead of rejecting it.
    EXPECT_FALSE(WallTypesHelper::wallTop.contains(256 + 15));
}

TEST(WallTypesHelper, ProjectionReadsUpRightDownLeftOnly) {
    struct Case {
        int mark, projection;
    };
    // 241 is 128+64+32+16+1: 128 becomes 8, 32 becomes 4 and the diagonals drop out, which gives
    // 12. 65 and 85 consist of diagonals alone and give 0.
    for (Case c : {Case{128, 8}, Case{32, 4}, Case{8, 2}, Case{2, 1}, Case{85, 0}, Case{255, 15}, Case{241, 12},
                   Case{65, 0}, Case{170, 15}, Case{0, 0}}) {
        EXPECT_EQ(WallTypesHelper::Dir4Projection(c.mark), c.projection) << c.mark;
    }
    // ContainsDir4 takes a whole mark and projects it first: mark 8 becomes 2, which wallTop
    // holds, although the number 8 itself is not in that table.
    EXPECT_TRUE(WallTypesHelper::ContainsDir4(WallTypesHelper::wallTop, 8));
    EXPECT_TRUE(WallTypesHelper::ContainsDir4(WallTypesHelper::wallBottm, 128));
    EXPECT_TRUE(WallTypesHelper::ContainsDir4(WallTypesHelper::wallSideLeft, 32));
    EXPECT_TRUE(WallTypesHelper::ContainsDir4(WallTypesHelper::wallSideRight, 2));
    EXPECT_FALSE(WallTypesHelper::ContainsDir4(WallTypesHelper::wallTop, 128));
}
