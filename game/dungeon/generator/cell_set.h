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
        const bool fresh = SetFlag(dense_.data(), static_cast<std::size_t>(dense));
        order_[count_] = cell;
        count_ += fresh ? 1 : 0;
        return fresh;
    }
    bool contains(engine::Vec2i cell) const {
        const std::int64_t dense = DenseIndex(cell);
        if (dense >= 0) return dense_[static_cast<std::size_t>(dense)] != 0;
        return HashContains(cell);
    }

    // Writes into the dense area for FillDense: add(cell, keep) inserts the cell when keep is
    // true and says whether it was new; AddAt does the same with the cell's flat index, for a
    // walker that moves its index along with itself (one row is Stride()). A cell that is not
    // kept goes to a spare flag, so neither has a branch.
    class DenseFill {
    public:
        bool operator()(engine::Vec2i cell, bool keep = true) { return AddAt(cell, IndexOf(cell), keep); }
        bool AddAt(engine::Vec2i cell, std::size_t index, bool keep) {
            // A select written as arithmetic: compilers turn "keep ? index : spare" into a branch.
            const std::size_t at = spare_ ^ ((index ^ spare_) & (std::size_t{0} - keep));
            const bool fresh = SetFlag(flags_, at) & keep;
            order_[count_] = cell;
            count_ += fresh ? 1 : 0;
            return fresh;
        }
        std::size_t IndexOf(engine::Vec2i cell) const {
            return static_cast<std::size_t>((std::int64_t{cell.y} - y0_) * width_ + (std::int64_t{cell.x} - x0_));
        }
        std::int64_t Stride() const { return width_; }

    private:
        friend class CellSet;
        std::uint8_t* flags_;
        engine::Vec2i* order_;
        std::size_t count_;
        std::int64_t x0_, y0_, width_;
        std::size_t spare_;
    };

    // For the hot loops of the generators: runs fill(add) with a DenseFill. Room for `most`
    // more cells is made first and the set's counters live in locals meanwhile, so adding does
    // no growth test and no reload. Every kept cell must lie in the dense area (InDenseArea).
    template <class Fill>
    void FillDense(std::size_t most, Fill&& fill) {
        reserve(count_ + most + 1);  // a cell is written one past the others before it counts
        DenseFill add;
        add.flags_ = dense_.data();
        add.order_ = order_.data();
        add.count_ = count_;
        add.x0_ = denseX_;
        add.y0_ = denseY_;
        add.width_ = denseWidth_;
        add.spare_ = dense_.size() - 1;
        fill(add);
        count_ = add.count_;
    }
    // Whether the cells [x0, x1] x [y0, y1] (both inclusive) all lie in the dense area.
    bool InDenseArea(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const {
        return x0 >= denseX_ && y0 >= denseY_ && x1 < denseX_ + denseWidth_ && y1 < denseY_ + denseHeight_;
    }
    // Adds the other set's cells in its order.
    void UnionWith(const CellSet& other);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Empties the set and keeps its room for the next run.
    void clear();
    void reserve(std::size_t count);
    // Indexes the cells of the area [x, x+width) x [y, y+height) by a flat array of one byte
    // per cell; worth it where many cells of the area will be in the set. Keeps the cells.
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
    // Sets the flag; true when it was clear. No branch on the answer: random walks revisit cells
    // at random. A flag of its own per cell (not a bit of a shared word) keeps one step's store
    // from holding up the next step's load.
    static bool SetFlag(std::uint8_t* flags, std::size_t index) {
        const bool fresh = flags[index] == 0;
        flags[index] = 1;
        return fresh;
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
    std::vector<std::uint8_t> dense_{0};  // one flag per cell, row after row, and a spare one
    int denseX_ = 0, denseY_ = 0;
    std::int64_t denseWidth_ = 0, denseHeight_ = 0;
};

}  // namespace ProceduralMap
