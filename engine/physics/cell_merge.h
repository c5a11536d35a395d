#pragma once
// Merges a set of grid cells into few rectangles: runs along each row, then runs of equal extent
// stacked in consecutive rows. Duplicates are ignored; the rectangles cover exactly the cells.
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct CellRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const CellRect&) const = default;
};

std::vector<CellRect> MergeCells(std::vector<Vec2i> cells);

}  // namespace engine
