#pragma once
// The fixed tables that turn a wall cell's neighbour mark into a wall kind. A mark has one bit
// per direction of Direction2D::EightDir, up first as the most significant (up 128 ... up-left 1).
// The straight tables hold 4-bit projections (up 8, right 4, down 2, left 1); the eight-direction
// tables hold whole marks. The tables are constants, so they exist before any use.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace ProceduralMap {

// A set of marks 0..255 that also keeps its values in the order they were written.
class MarkTable {
public:
    static constexpr std::size_t kCapacity = 32;

    constexpr MarkTable(std::initializer_list<int> values) {
        for (int v : values) {
            values_[count_++] = static_cast<std::uint8_t>(v);
            bits_[static_cast<std::size_t>(v) / 64] |= std::uint64_t{1} << (v % 64);
        }
    }

    constexpr bool contains(int mark) const {
        return mark >= 0 && mark < 256 && (bits_[static_cast<std::size_t>(mark) / 64] >> (mark % 64) & 1u) != 0;
    }
    constexpr std::size_t size() const { return count_; }
    constexpr const std::uint8_t* begin() const { return values_.data(); }
    constexpr const std::uint8_t* end() const { return values_.data() + count_; }

private:
    std::array<std::uint8_t, kCapacity> values_{};
    std::size_t count_ = 0;
    std::array<std::uint64_t, 4> bits_{};
};

class WallTypesHelper {
public:
    WallTypesHelper() = delete;

    // Mark bits of up, right, down and left: the projection reads them in this order.
    static constexpr std::array<int, 4> DIR4Pos{128, 32, 8, 2};

    // Straight tables.
    static constexpr MarkTable wallTop{15, 6, 3, 2, 10, 12, 14, 11, 7};
    static constexpr MarkTable wallSideLeft{4};
    static constexpr MarkTable wallSideRight{1};
    static constexpr MarkTable wallBottm{8};
    static constexpr MarkTable wallFull{13, 5, 9};

    // Eight-direction tables.
    static constexpr MarkTable wallInnerCornerDownLeft{241, 224, 240, 225, 160, 81, 209, 97, 208,
                                                       113, 17,  177, 161, 144, 49, 176, 33, 145};
    static constexpr MarkTable wallInnerCornerDownRight{199, 195, 131, 135, 130, 69, 197, 67,  133,
                                                        71,  68,  198, 194, 132, 70, 134, 196, 66};
    static constexpr MarkTable wallDiagonalCornerDownLeft{64};
    static constexpr MarkTable wallDiagonalCornerDownRight{1};
    static constexpr MarkTable wallDiagonalCornerUpLeft{16, 80};
    static constexpr MarkTable wallDiagonalCornerUpRight{4, 5};
    static constexpr MarkTable wallFullEightDirections{20, 228, 147, 116, 23,  22,  52,  21,  84,  18,  36,
                                                       19, 100, 151, 244, 150, 180, 229, 211, 245, 215, 117,
                                                       87, 101, 83,  82,  37,  53,  86,  213, 212, 149};
    static constexpr MarkTable wallBottmEightDirections{65};

    // The 4-bit straight projection of a mark: up 8, right 4, down 2, left 1.
    static constexpr int Dir4Projection(int mark) {
        int projection = 0;
        for (int bit : DIR4Pos) projection = projection * 2 + ((mark & bit) != 0 ? 1 : 0);
        return projection;
    }

    // Whether the straight projection of the mark dir is in the straight table inDirs.
    static constexpr bool ContainsDir4(const MarkTable& inDirs, int dir) {
        return inDirs.contains(Dir4Projection(dir));
    }
};

// The tables in the order the painters walk them.
inline constexpr std::array<const MarkTable*, 5> kStraightTables{
    &WallTypesHelper::wallTop, &WallTypesHelper::wallSideLeft, &WallTypesHelper::wallSideRight,
    &WallTypesHelper::wallBottm, &WallTypesHelper::wallFull};
inline constexpr std::array<const MarkTable*, 8> kEightDirectionTables{
    &WallTypesHelper::wallInnerCornerDownLeft,    &WallTypesHelper::wallInnerCornerDownRight,
    &WallTypesHelper::wallDiagonalCornerDownLeft, &WallTypesHelper::wallDiagonalCornerDownRight,
    &WallTypesHelper::wallDiagonalCornerUpLeft,   &WallTypesHelper::wallDiagonalCornerUpRight,
    &WallTypesHelper::wallFullEightDirections,    &WallTypesHelper::wallBottmEightDirections};

// For every mark 0..255 the one straight table holding its projection and the one
// eight-direction table holding the mark, as indices into the lists above (-1: none).
struct MarkKindIndex {
    std::array<std::int8_t, 256> straight{};
    std::array<std::int8_t, 256> eight{};
};

namespace detail {
template <std::size_t N>
constexpr int HoldersOf(const std::array<const MarkTable*, N>& tables, int value) {
    int holders = 0;
    for (const MarkTable* t : tables) holders += t->contains(value) ? 1 : 0;
    return holders;
}
template <std::size_t N>
constexpr std::int8_t HolderOf(const std::array<const MarkTable*, N>& tables, int value) {
    std::int8_t holder = -1;
    for (std::size_t i = 0; i < N; ++i)
        if (tables[i]->contains(value)) holder = static_cast<std::int8_t>(i);
    return holder;
}
constexpr bool EachListIsDisjoint() {
    for (int v = 0; v < 256; ++v)
        if (HoldersOf(kStraightTables, v) > 1 || HoldersOf(kEightDirectionTables, v) > 1) return false;
    return true;
}
constexpr MarkKindIndex BuildMarkKindIndex() {
    MarkKindIndex index;
    for (int mark = 0; mark < 256; ++mark) {
        index.straight[static_cast<std::size_t>(mark)] =
            HolderOf(kStraightTables, WallTypesHelper::Dir4Projection(mark));
        index.eight[static_cast<std::size_t>(mark)] = HolderOf(kEightDirectionTables, mark);
    }
    return index;
}
}  // namespace detail

// With disjoint lists "every table that holds the mark" is at most one table per list.
static_assert(detail::EachListIsDisjoint());
inline constexpr MarkKindIndex kMarkKinds = detail::BuildMarkKindIndex();

}  // namespace ProceduralMap
