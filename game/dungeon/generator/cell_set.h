#pragma once
// A set of map cells that remembers the order in which cells first came in. Painting draws one
// random variant per cell in this order and the corridor-first walks start from end points in
// it, so a seeded run is repeatable only when the order is kept.
#include <cstddef>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace ProceduralMap {

class CellSet {
public:
    using value_type = engine::Vec2i;
    using const_iterator = std::vector<engine::Vec2i>::const_iterator;

    CellSet() = default;
    CellSet(std::initializer_list<engine::Vec2i> cells);

    // True when the cell was not in the set yet.
    bool insert(engine::Vec2i cell);
    bool contains(engine::Vec2i cell) const { return index_.contains(cell); }
    // Adds the other set's cells in its order.
    void UnionWith(const CellSet& other);

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    void clear();
    void reserve(std::size_t count);

    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }
    // The cells in the order they first came in.
    const std::vector<engine::Vec2i>& cells() const { return order_; }

    // Same cells, whatever their order.
    bool operator==(const CellSet& other) const;

private:
    std::vector<engine::Vec2i> order_;
    std::unordered_set<engine::Vec2i> index_;
};

}  // namespace ProceduralMap
