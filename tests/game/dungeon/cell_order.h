#pragma once
// A cell set's cells as a vector in their first-reached order, for comparisons in tests.
#include <vector>

#include "game/dungeon/generator/cell_set.h"

inline std::vector<engine::Vec2i> Ordered(const ProceduralMap::CellSet& set) { return {set.begin(), set.end()}; }
