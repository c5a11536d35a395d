/*
 * Covers grid cells with rectangles in one pass over the sorted cells: each row is cut into runs,
 * and a run either grows the rectangle ending directly below it or starts a new one.
 */
#include "engine/physics/cell_merge.h"

#include <algorithm>
#include <map>
#include <utility>

namespace engine {

std::vector<CellRect> MergeCells(std::vector<Vec2i> cells) {
    std::sort(cells.begin(), cells.end(), [](Vec2i a, Vec2i b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());

    std::vector<CellRect> rects;
    // The rectangle that a run of [x0, x1] would extend, if it ends on the row below.
    std::map<std::pair<int, int>, std::size_t> open;
    for (std::size_t i = 0; i < cells.size();) {
        std::size_t j = i + 1;
        while (j < cells.size() && cells[j].y == cells[i].y && cells[j].x == cells[j - 1].x + 1) ++j;
        int x0 = cells[i].x, y = cells[i].y, width = cells[j - 1].x - x0 + 1;
        auto key = std::make_pair(x0, width);
        auto it = open.find(key);
        // Cells (0,0), (1,0), (0,1), (1,1) give the key (0, 2) twice; the second run finds 0 + 1
        // == 1, so the height becomes 2. The sum is widened so it cannot overflow int.
        if (it != open.end() && static_cast<long long>(rects[it->second].y) + rects[it->second].height == y) {
            ++rects[it->second].height;
        } else {
            rects.push_back({x0, y, width, 1});
            open[key] = rects.size() - 1;
        }
        i = j;
    }
    return rects;
}

}  // namespace engine
