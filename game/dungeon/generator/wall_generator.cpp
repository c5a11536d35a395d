#include "game/dungeon/generator/wall_generator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace ProceduralMap {
namespace {

// A floor that fills a good part of its bounding box (every generated level) is held as rows of
// bits over that box instead of the set: same walls, same order, same marks.
constexpr std::int64_t kGridFloorArea = std::int64_t{1} << 20;
constexpr std::int64_t kGridCellsPerFloor = 128;

// The mark of a cell from the three bits x-1, x, x+1 of the rows above, at and below it:
// up-left 1, up 128, up-right 64; left 2, right 32; down-left 4, down 8, down-right 16.
constexpr std::array<std::uint8_t, 512> BuildMarkOfBits() {
    std::array<std::uint8_t, 512> marks{};
    for (int bits = 0; bits < 512; ++bits) {
        const int up = bits & 7, mid = bits >> 3 & 7, down = bits >> 6 & 7;
        int mark = 0;
        mark |= (up & 1) ? 1 : 0;
        mark |= (up & 2) ? 128 : 0;
        mark |= (up & 4) ? 64 : 0;
        mark |= (mid & 1) ? 2 : 0;
        mark |= (mid & 4) ? 32 : 0;
        mark |= (down & 1) ? 4 : 0;
        mark |= (down & 2) ? 8 : 0;
        mark |= (down & 4) ? 16 : 0;
        marks[static_cast<std::size_t>(bits)] = static_cast<std::uint8_t>(mark);
    }
    return marks;
}
constexpr std::array<std::uint8_t, 512> kMarkOfBits = BuildMarkOfBits();

// Rows of bits over a box with two spare cells on every side, so that every floor cell's
// neighbours and their neighbours are inside, and a spare word at the end of every row, so that
// three bits can always be read from two neighbouring words.
class BitRows {
public:
    void Reset(std::int64_t originX, std::int64_t originY, std::int64_t width, std::int64_t height) {
        originX_ = originX;
        originY_ = originY;
        words_ = static_cast<std::size_t>(width / 64 + 2);
        bits_.assign(words_ * static_cast<std::size_t>(height), 0);
    }
    void Set(std::int64_t x, std::int64_t y) {
        const std::size_t gx = Column(x);
        bits_[Row(y) + (gx >> 6)] |= std::uint64_t{1} << (gx & 63);
    }
    // The nine bits around (x, y): row above lowest, then the row, then the row below.
    unsigned Around(std::int64_t x, std::int64_t y) const {
        const std::size_t gx = Column(x) - 1;
        const std::uint64_t* at = bits_.data() + Row(y) + (gx >> 6);
        const unsigned shift = gx & 63;
        auto three = [shift](const std::uint64_t* w) {
            const unsigned __int128 pair = static_cast<unsigned __int128>(w[1]) << 64 | w[0];
            return static_cast<unsigned>(pair >> shift) & 7u;
        };
        return three(at + words_) | three(at) << 3 | three(at - words_) << 6;
    }
private:
    std::size_t Column(std::int64_t x) const { return static_cast<std::size_t>(x - originX_); }
    std::size_t Row(std::int64_t y) const { return static_cast<std::size_t>(y - originY_) * words_; }
    std::int64_t originX_ = 0, originY_ = 0;
    std::size_t words_ = 0;
    std::vector<std::uint64_t> bits_;
};

bool FindEightWallsOnBits(const CellSet& floorPositions, WallCells& walls) {
    std::int64_t minX = floorPositions.cells().front().x, maxX = minX;
    std::int64_t minY = floorPositions.cells().front().y, maxY = minY;
    for (engine::Vec2i c : floorPositions) {
        minX = std::min<std::int64_t>(minX, c.x);
        maxX = std::max<std::int64_t>(maxX, c.x);
        minY = std::min<std::int64_t>(minY, c.y);
        maxY = std::max<std::int64_t>(maxY, c.y);
    }
    const std::int64_t width = maxX - minX + 5, height = maxY - minY + 5;
    if (width > kGridFloorArea || height > kGridFloorArea ||
        width * height > std::max(kGridFloorArea, kGridCellsPerFloor * static_cast<std::int64_t>(floorPositions.size())))
        return false;

    // floor: the floor cells as bits, for the marks. taken: a byte per cell, set for the floor
    // and for every cell next to a floor cell handled so far, which is to say the walls found so
    // far. Bytes, not bits: a floor cell's stores are constants, so the next cell's loads wait
    // only for them to be forwarded, not on a chain of read-modify-writes of shared words.
    thread_local BitRows floor;
    thread_local std::vector<std::uint8_t> taken;
    thread_local std::vector<engine::Vec2i> found;
    const std::int64_t originX = minX - 2, originY = minY - 2;
    floor.Reset(originX, originY, width, height);
    taken.assign(static_cast<std::size_t>(width * height), 0);
    std::uint8_t* grid = taken.data();
    auto at = [&](engine::Vec2i c) {
        return static_cast<std::size_t>((c.y - originY) * width + (c.x - originX));
    };
    for (engine::Vec2i c : floorPositions) {
        floor.Set(c.x, c.y);
        grid[at(c)] = 1;
    }
    std::array<std::ptrdiff_t, 8> offsets{};
    for (std::size_t k = 0; k < offsets.size(); ++k)
        offsets[k] = Direction2D::EightDir[k].y * width + Direction2D::EightDir[k].x;
    const auto row = static_cast<std::ptrdiff_t>(width);

    // The walls in the order first reached, written without a branch on which neighbours are
    // new: each of the eight is written in turn and the count moves on only past new ones.
    if (found.size() < 1024) found.resize(1024);
    std::size_t count = 0;
    for (engine::Vec2i f : floorPositions) {
        if (count + 8 > found.size()) found.resize(found.size() * 2);
        engine::Vec2i* out = found.data();
        std::uint8_t* here = grid + at(f);
        unsigned all = 1;
#pragma GCC unroll 8
        for (std::size_t k = 0; k < 8; ++k) all &= here[offsets[k]];
        // Most floor cells have every neighbour taken already: floor or a wall found before.
        if (all) continue;
#pragma GCC unroll 8
        for (std::size_t k = 0; k < 8; ++k) {
            out[count] = f + Direction2D::EightDir[k];
            count += here[offsets[k]] ^ 1u;
        }
        // Every neighbour is floor or a wall found now: all nine are taken.
        for (std::uint8_t* r : {here - row, here, here + row}) r[-1] = r[0] = r[1] = 1;
    }
    // A mark reads only floor bits, so when it is worked out does not change it.
    walls.resize(count);
    const engine::Vec2i* cells = found.data();
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Vec2i c = cells[i];
        walls[i] = {c.x, c.y, kMarkOfBits[floor.Around(c.x, c.y)]};
    }
    return true;
}
}  // namespace

WallCells WallGenerator::FindWallsInDirections(const CellSet& floorPositions, std::span<const engine::Vec2i> eightDir) {
    WallCells walls;
    if (floorPositions.empty()) return walls;
    const bool eight = std::equal(eightDir.begin(), eightDir.end(), Direction2D::EightDir.begin(),
                                  Direction2D::EightDir.end());
    if (eight && FindEightWallsOnBits(floorPositions, walls)) return walls;
    CellSet seen;
    for (engine::Vec2i floor : floorPositions) {
        for (engine::Vec2i dir : eightDir) {
            engine::Vec2i cell = floor + dir;
            if (floorPositions.contains(cell) || !seen.insert(cell)) continue;
            walls.emplace_back(cell.x, cell.y, GetWallTypeMark(floorPositions, cell));
        }
    }
    return walls;
}

int WallGenerator::GetWallTypeMark(const CellSet& floorPositions, engine::Vec2i wallPosition) {
    int mark = 0;
    for (engine::Vec2i dir : Direction2D::EightDir)
        mark = mark * 2 + (floorPositions.contains(wallPosition + dir) ? 1 : 0);
    return mark;
}

}  // namespace ProceduralMap
