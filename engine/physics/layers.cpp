/*
 * Keeps the one layer table in a function-local static and fills it lazily. Get goes through
 * Mutable, which calls Reload when the table is stale or the data folder has changed. Reload sets
 * the defaults, then lays the file's names and collision rows over them. References handed out
 * keep pointing at the same table, but a reload replaces its contents, run-time SetCollides
 * changes included.
 */
#include "engine/physics/layers.h"

#include <filesystem>
#include <string>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/reflect/json.h"

namespace engine {
namespace {
struct Holder {
    LayerTable table;
    bool stale = true;
    std::string loadedFrom;
};
Holder& H() {
    static Holder h;
    return h;
}
bool InRange(int layer) { return layer >= 0 && layer < LayerTable::kCount; }
}  // namespace

const LayerTable& LayerTable::Get() { return Mutable(); }

LayerTable& LayerTable::Mutable() {
    Holder& h = H();
    if (h.stale || h.loadedFrom != Paths::DataDir().native()) Reload();
    return h.table;
}

void LayerTable::Reload() {
    Holder& h = H();
    // Set before loading, so an unreadable file is reported once and not again on every lookup.
    h.stale = false;
    h.loadedFrom = Paths::DataDir().native();
    h.table.LoadDefaults();
    h.table.LoadFile();
}

void LayerTable::MarkStale() { H().stale = true; }

void LayerTable::LoadDefaults() {
    names_ = {};
    names_[0] = "Default";
    rows_.fill(~0u);
}

void LayerTable::LoadFile() {
    auto path = Paths::DataDir() / "layers.json";
    FileRead read = ReadWholeFile(path, FileKind::Data);
    if (read.status == FileRead::Status::Missing) return;  // no file: the defaults stand
    if (!read) {
        Log::Error("Cannot read the layer table " + path.string() + ": " + read.error + "; the default layers are used");
        return;
    }
    Json doc;
    try {
        doc = ParseJson(read.text);
        if (doc.contains("layers"))
            for (auto& [key, value] : doc["layers"].items()) {
                // Digits only and at most three of them, so std::stoi cannot throw: "31" gives 31,
                // "032" gives 32 and is rejected below, "-1" counts as no number.
                bool number = !key.empty() && key.find_first_not_of("0123456789") == std::string::npos && key.size() < 4;
                int layer = number ? std::stoi(key) : -1;
                if (!InRange(layer)) {
                    Log::Error(path.string() + ": layer " + key + " out of range 0-31");
                    continue;
                }
                names_[static_cast<std::size_t>(layer)] = value.get<std::string>();
            }
        if (!doc.contains("collisions")) return;
        // From all pairs to none: only listed pairs get their bits back. The names are looked up
        // in names_, so "layers" has to be read first.
        rows_.fill(0);
        for (auto& [name, list] : doc["collisions"].items()) {
            int a = NameToLayer(name);
            if (a < 0) {
                Log::Error(path.string() + ": collisions: unknown layer '" + name + "'");
                continue;
            }
            for (auto& other : list) {
                int b = NameToLayer(other.get<std::string>());
                if (b < 0) {
                    Log::Error(path.string() + ": collisions/" + name + ": unknown layer '" + other.get<std::string>() + "'");
                    continue;
                }
                SetCollides(a, b, true);
            }
        }
    } catch (const std::exception& e) {
        Log::Error(path.string() + ": " + e.what());
        // Drops whatever was read before the exception, so a half-filled matrix is never used.
        LoadDefaults();
    }
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerTable::LayerToName(int layer) const {
    return InRange(layer) ? names_[static_cast<std::size_t>(layer)] : std::string();
}

bool LayerTable::Collides(int a, int b) const {
    if (!InRange(a) || !InRange(b)) return false;
    return (rows_[static_cast<std::size_t>(a)] >> b) & 1u;
}

std::uint32_t LayerTable::CollisionMask(int layer) const {
    return InRange(layer) ? rows_[static_cast<std::size_t>(layer)] : 0u;
}

// Writes both rows to keep the matrix symmetric: layers 10 and 3 set bit 3 of row 10 and bit 10 of
// row 3. Collides can then read just one row.
void LayerTable::SetCollides(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) return;
    auto set = [collide](std::uint32_t& row, int bit) {
        if (collide)
            row |= 1u << bit;
        else
            row &= ~(1u << bit);
    };
    set(rows_[static_cast<std::size_t>(a)], b);
    set(rows_[static_cast<std::size_t>(b)], a);
}

}  // namespace engine
