#pragma once
// Named sorting layers, listed in drawing order in the data folder's layers.json:
//   {"sortingLayers": ["Floor", "Default", "Effect", "UI"], ...}
// A layer's value is its place in the list counted from "Default", which is 0 (layers before it
// are negative), so a renderer's numeric sortingLayer keeps its meaning: lower values draw first.
// Without the list (or without the file) there is only "Default". Renderers, world texts and
// canvases take a layer by name in data ("sortingLayerName") and through setSortingLayerName.
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/field_io.h"

namespace engine {

class SortingLayers {
public:
    // The value of a named layer; false (and the value left alone) for an unknown name.
    static bool ValueOf(std::string_view name, int& value);
    // The name of a layer value; empty for one without a name.
    static std::string NameOf(int value);
    static const std::vector<std::string>& Names();
    // Read again on next use (the data folder changed, or a test wrote the file).
    static void MarkStale();
};

// A sorting layer held as its value and given in data by name (an unknown name is reported).
struct SortingLayerNameIO {
    static void Read(int& layer, const Json& j, LoadContext& ctx);
    static void Copy(int& dst, const int& src, CopyContext&) { dst = src; }
    static bool FromArg(int& layer, const Arg& a);
    static Arg ToArg(const int& layer) { return Arg::String(SortingLayers::NameOf(layer)); }
};

// Sets the layer by name; an unknown name logs an error naming `who` and keeps the layer.
void SetSortingLayerByName(int& layer, std::string_view name, const std::string& who);

}  // namespace engine
