#include "game/dungeon/generator/cell_set.h"

namespace ProceduralMap {

CellSet::CellSet(std::initializer_list<engine::Vec2i> cells) {
    reserve(cells.size());
    for (engine::Vec2i cell : cells) insert(cell);
}

bool CellSet::insert(engine::Vec2i cell) {
    if (!index_.insert(cell).second) return false;
    order_.push_back(cell);
    return true;
}

void CellSet::UnionWith(const CellSet& other) {
    for (engine::Vec2i cell : other.order_) insert(cell);
}

void CellSet::clear() {
    order_.clear();
    index_.clear();
}

void CellSet::reserve(std::size_t count) {
    order_.reserve(count);
    index_.reserve(count);
}

bool CellSet::operator==(const CellSet& other) const {
    if (size() != other.size()) return false;
    for (engine::Vec2i cell : order_)
        if (!other.contains(cell)) return false;
    return true;
}

}  // namespace ProceduralMap
