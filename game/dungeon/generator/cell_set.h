#pragma once
// A set of map cells that remembers the order in which cells first came in. Painting draws one
// random variant per cell in this order and the corridor-first walks start from end points in
// it, so a seeded run is repeatable only when the order is kept.
//
// A level's generation makes some hundred thousand look-ups, so the index is flat: a byte per
// cell over an optional dense area (the generator's box), and an open-addressing table (linear
// probing, at most half full) for every cell outside it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace ProceduralMap {

class CellSet {
public:
    using value_type = engine::Vec2i;
    using const_iterator = std::vector<engine::Vec2i>::const_iterator;

    CellSet() = default;
    CellSet(std::initializer_list<engine::Vec2i> cells);

    // True when the cell was not in the set yet. Inside the dense area there is no branch on
    // whether the cell is new: random walks revisit cells at random, which no predictor guesses.
    bool insert(engine::Vec2i cell) {
        const std::int64_t dense = DenseIndex(cell);
        if (dense < 0) return InsertOutside(cell);
        if (count_ == order_.size()) Grow();
        std::uint8_t& held = dense_[static_cast<std::size_t>(dense)];
        const bool fresh = held == 0;
        held = 1;
        order_[count_] = cell;
        count_ += fresh ? 1 : 0;
        return fresh;
    }
    bool contains(engine::Vec2i cell) const {
        const std::int64_t dense = DenseIndex(cell);
        if (dense >= 0) return dense_[static_cast<std::size_t>(dense)] != 0;
        return HashContains(cell);
    }
    // Adds the other set's cells in its order.
    void UnionWith(const CellSet& other);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Empties the set and keeps its room for the next run.
    void clear();
    void reserve(std::size_t count);
    // Indexes the cells of the area [x, x+width) x [y, y+height) by a flat array of one byte
    // per cell; worth it where most cells of the area will be in the set. Keeps the cells.
    void UseDenseArea(int x, int y, int width, int height);

    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.begin() + static_cast<std::ptrdiff_t>(count_); }
    // The cells in the order they first came in.
    std::span<const engine::Vec2i> cells() const { return {order_.data(), count_}; }

    // Same cells, whatever their order.
    bool operator==(const CellSet& other) const;

private:
    // Marks a free slot; the cell of the same value is held by a flag of its own.
    static constexpr engine::Vec2i kFree{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};

    // Index of the cell in the dense area, or -1 outside it.
    std::int64_t DenseIndex(engine::Vec2i cell) const {
        const std::int64_t dx = std::int64_t{cell.x} - denseX_;
        const std::int64_t dy = std::int64_t{cell.y} - denseY_;
        if (dx < 0 || dy < 0 || dx >= denseWidth_ || dy >= denseHeight_) return -1;
        return dy * denseWidth_ + dx;
    }
    bool HashContains(engine::Vec2i cell) const;
    bool HashInsert(engine::Vec2i cell);
    bool InsertOutside(engine::Vec2i cell);
    void Grow();
    void Reindex();

    std::size_t SlotOf(engine::Vec2i cell) const {
        const std::uint64_t key =
            (std::uint64_t{static_cast<std::uint32_t>(cell.x)} << 32) | static_cast<std::uint32_t>(cell.y);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void Rehash(std::size_t capacity);

    // The first count_ entries are the cells; the rest is room to write the next one.
    std::vector<engine::Vec2i> order_;
    std::size_t count_ = 0;
    std::vector<engine::Vec2i> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    bool holdsFreeMarker_ = false;
    std::size_t hashed_ = 0;  // cells held by the table
    std::vector<std::uint8_t> dense_;
    int denseX_ = 0, denseY_ = 0;
    std::int64_t denseWidth_ = 0, denseHeight_ = 0;
};

}  // namespace ProceduralMap
