#include "game/dungeon/generator/wall_generator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace ProceduralMap {
namespace {

// A floor that fills a good part of its bounding box (every generated level) is looked up
// through a flat grid over that box instead of the set: same walls, same order, same marks.
constexpr std::int64_t kGridFloorArea = 1 << 16;
constexpr std::int64_t kGridCellsPerFloor = 16;

constexpr std::uint8_t kFloor = 1;
constexpr std::uint8_t kWall = 2;

bool FindWallsOnGrid(const CellSet& floorPositions, std::span<const engine::Vec2i> dirs, WallCells& walls) {
    std::int64_t minX = floorPositions.cells().front().x, maxX = minX;
    std::int64_t minY = floorPositions.cells().front().y, maxY = minY;
    for (engine::Vec2i c : floorPositions) {
        minX = std::min<std::int64_t>(minX, c.x);
        maxX = std::max<std::int64_t>(maxX, c.x);
        minY = std::min<std::int64_t>(minY, c.y);
        maxY = std::max<std::int64_t>(maxY, c.y);
    }
    std::int64_t reach = 0;
    for (engine::Vec2i d : dirs) reach = std::max({reach, std::abs(std::int64_t{d.x}), std::abs(std::int64_t{d.y})});
    const std::int64_t margin = reach + 1;  // wall cells lie within reach, their marks read one more
    const std::int64_t width = maxX - minX + 1 + 2 * margin;
    const std::int64_t height = maxY - minY + 1 + 2 * margin;
    if (width * height >
        std::max(kGridFloorArea, kGridCellsPerFloor * static_cast<std::int64_t>(floorPositions.size())))
        return false;

    const std::int64_t originX = minX - margin, originY = minY - margin;
    auto index = [&](engine::Vec2i c) { return static_cast<std::size_t>((c.y - originY) * width + (c.x - originX)); };
    std::vector<std::uint8_t> grid(static_cast<std::size_t>(width * height), 0);
    for (engine::Vec2i c : floorPositions) grid[index(c)] = kFloor;

    std::array<std::int64_t, 8> markOffsets{};
    for (std::size_t i = 0; i < markOffsets.size(); ++i)
        markOffsets[i] = Direction2D::EightDir[i].y * width + Direction2D::EightDir[i].x;
    std::vector<std::int64_t> dirOffsets;
    dirOffsets.reserve(dirs.size());
    for (engine::Vec2i d : dirs) dirOffsets.push_back(d.y * width + d.x);

    // Candidates are written without a branch on whether they are new (on a ragged walked
    // floor that test is a coin toss), then given their marks a batch at a time. A mark reads
    // only floor bits, so when it is worked out does not change it.
    std::uint8_t* cells = grid.data();
    constexpr std::size_t kFloorsPerBatch = 256;
    std::vector<engine::Vec2i> fresh(kFloorsPerBatch * dirs.size());
    engine::Vec2i* freshCells = fresh.data();
    auto flush = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const engine::Vec2i cell = freshCells[i];
            const std::int64_t at = static_cast<std::int64_t>(index(cell));
            int mark = 0;
            for (std::int64_t offset : markOffsets) mark = mark * 2 + (cells[at + offset] & kFloor);
            walls.emplace_back(cell.x, cell.y, mark);
        }
    };
    walls.reserve(floorPositions.size());
    const std::size_t dirCount = dirOffsets.size();
    const std::int64_t* offsets = dirOffsets.data();
    std::size_t inBatch = 0;
    // The count lives in a register: kept in memory, each step would wait on the last one's store.
    std::size_t freshCount = 0;
    for (engine::Vec2i floor : floorPositions) {
        const std::int64_t base = static_cast<std::int64_t>(index(floor));
        for (std::size_t k = 0; k < dirCount; ++k) {
            std::uint8_t& at = cells[base + offsets[k]];
            const bool isNew = at == 0;
            at |= kWall;
            freshCells[freshCount] = floor + dirs[k];
            freshCount += isNew ? 1 : 0;
        }
        if (++inBatch == kFloorsPerBatch) {
            flush(freshCount);
            freshCount = 0;
            inBatch = 0;
        }
    }
    flush(freshCount);
    return true;
}

}  // namespace

WallCells WallGenerator::FindWallsInDirections(const CellSet& floorPositions, std::span<const engine::Vec2i> eightDir) {
    WallCells walls;
    if (floorPositions.empty()) return walls;
    if (FindWallsOnGrid(floorPositions, eightDir, walls)) return walls;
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
