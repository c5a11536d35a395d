/*
 * Keeps a set of cells in first-come order with two indexes for look-up. Cells inside the dense
 * area have a flag each, and the others go through the hash table, while order_ lists them all.
 * That list is the source from which Rehash and Reindex rebuild the indexes, so both must agree
 * with it.
 */
#include "game/dungeon/generator/cell_set.h"

#include <algorithm>
#include <bit>

namespace ProceduralMap {

CellSet::CellSet(std::initializer_list<engine::Vec2i> cells) {
    reserve(cells.size());
    for (engine::Vec2i cell : cells) insert(cell);
}

bool CellSet::InsertOutside(engine::Vec2i cell) {
    // The hash comes first: a rehash inside it reads the cell list, which must not hold the new
    // cell yet.
    if (!HashInsert(cell)) return false;
    if (count_ == order_.size()) Grow();
    order_[count_++] = cell;
    return true;
}

void CellSet::Grow() { order_.resize(std::max<std::size_t>(16, order_.size() * 2)); }

bool CellSet::HashContains(engine::Vec2i cell) const {
    if (cell == kFree) return holdsFreeMarker_;
    // An empty table may have no slots at all, so probing must not begin. Otherwise the half-full
    // limit guarantees a free slot that ends the loop.
    if (hashed_ == 0) return false;
    for (std::size_t i = SlotOf(cell);; i = (i + 1) & mask_) {
        const engine::Vec2i slot = slots_[i];
        if (slot == cell) return true;
        if (slot == kFree) return false;
    }
}

bool CellSet::HashInsert(engine::Vec2i cell) {
    if (cell == kFree) {
        if (holdsFreeMarker_) return false;
        holdsFreeMarker_ = true;
        return true;
    }
    // With 16 slots the eighth cell still fits (8 * 2 = 16), and the ninth doubles the table to
    // 32. The slot is computed afterwards, since growth changes mask_ and shift_.
    if ((hashed_ + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(16, slots_.size() * 2));
    std::size_t i = SlotOf(cell);
    for (;; i = (i + 1) & mask_) {
        const engine::Vec2i slot = slots_[i];
        if (slot == cell) return false;
        if (slot == kFree) break;
    }
    slots_[i] = cell;
    ++hashed_;
    return true;
}

void CellSet::Rehash(std::size_t capacity) {
    capacity = std::bit_ceil(capacity);
    slots_.assign(capacity, kFree);
    mask_ = capacity - 1;
    // Leaves as many top bits of the hash as the index needs: 16 slots give a shift of 60, hence 4
    // bits.
    shift_ = 64u - static_cast<unsigned>(std::countr_zero(capacity));
    for (engine::Vec2i cell : cells()) {
        if (cell == kFree || DenseIndex(cell) >= 0) continue;
        std::size_t i = SlotOf(cell);
        while (slots_[i] != kFree) i = (i + 1) & mask_;
        slots_[i] = cell;
    }
}

// Cells may change sides when the area moves, so flags, marker and count are all rebuilt from the
// list.
void CellSet::Reindex() {
    std::fill(dense_.begin(), dense_.end(), std::uint8_t{0});
    holdsFreeMarker_ = false;
    hashed_ = 0;
    for (engine::Vec2i cell : cells()) {
        const std::int64_t dense = DenseIndex(cell);
        if (dense >= 0)
            dense_[static_cast<std::size_t>(dense)] = 1;
        else if (cell == kFree)
            holdsFreeMarker_ = true;
        else
            ++hashed_;
    }
    Rehash(std::max<std::size_t>(16, hashed_ * 2));
}

void CellSet::UseDenseArea(int x, int y, int width, int height) {
    denseX_ = x;
    denseY_ = y;
    denseWidth_ = std::max(width, 0);
    denseHeight_ = std::max(height, 0);
    // The extra byte is the spare flag that DenseFill uses for cells it does not keep.
    dense_.assign(static_cast<std::size_t>(denseWidth_ * denseHeight_ + 1), 0);
    Reindex();
}

void CellSet::UnionWith(const CellSet& other) {
    reserve(size() + other.size());
    for (engine::Vec2i cell : other.cells()) insert(cell);
}

void CellSet::clear() {
    count_ = 0;
    std::fill(slots_.begin(), slots_.end(), kFree);
    std::fill(dense_.begin(), dense_.end(), std::uint8_t{0});
    holdsFreeMarker_ = false;
    hashed_ = 0;
}

void CellSet::reserve(std::size_t count) {
    // Geometric, so that many small reservations (one per walk or path) cost no more than growth.
    if (count > order_.size()) order_.resize(std::max(count, order_.size() * 2));
}

// Neither set holds duplicates, so with equal sizes a one-way check is enough.
bool CellSet::operator==(const CellSet& other) const {
    if (size() != other.size()) return false;
    for (engine::Vec2i cell : cells())
        if (!other.contains(cell)) return false;
    return true;
}

}  // namespace ProceduralMap
