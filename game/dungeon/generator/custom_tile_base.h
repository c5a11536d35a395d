/*
 * Reads a set of tile variants from a bare array or from an object with a TileBases key; null
 * leaves the field as it was.
 */
#pragma once
// The tile variants of one kind of tile, set in data: {"TileBases": ["tiles/floor_0.json", ...]}.
#include <memory>

#include "engine/reflect/field_io.h"
#include "engine/render/tile.h"
#include "game/dungeon/generator/tile_palette.h"

using CustomTileBase = ProceduralMap::TileVariants<std::shared_ptr<engine::TileBase>>;

namespace engine {
template <> struct FieldIO<CustomTileBase> {
    static void Read(CustomTileBase& f, const Json& j, LoadContext& ctx) {
        if (j.is_null()) return;
        std::string at = ctx.path;
        // The suffix is there only while the list is read; without the restore below, later fields
        // would inherit it.
        ctx.path += "/TileBases";
        FieldIO<std::vector<std::shared_ptr<TileBase>>>::Read(f.TileBases, j.is_array() ? j : j.value("TileBases", Json::array()), ctx);
        ctx.path = at;
    }
    static void Copy(CustomTileBase& dst, const CustomTileBase& src, CopyContext&) { dst = src; }
    static bool FromArg(CustomTileBase&, const Arg&) { return false; }
    static Arg ToArg(const CustomTileBase&) { return Arg{}; }
};
}  // namespace engine
