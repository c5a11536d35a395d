/*
 * Translates between layer names, numbers and 32-bit masks, and reads masks from JSON. Name
 * look-ups go to the shared LayerTable; a negative result means the name gave no layer.
 */
#include "engine/physics/layer_mask.h"

#include "engine/physics/layers.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) { return LayerTable::Get().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return LayerTable::Get().LayerToName(layer); }

// Names without a layer are left out silently: layers 1 and 3 give binary 1010, which is 10.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t bits = 0;
    for (auto name : names)
        if (int layer = NameToLayer(name); layer >= 0) bits |= 1u << layer;
    return static_cast<int>(bits);
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    std::uint32_t bits = 0;
    for (auto& name : names)
        if (int layer = NameToLayer(name); layer >= 0) bits |= 1u << layer;
    return static_cast<int>(bits);
}

void FieldIO<LayerMask>::Read(LayerMask& f, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        // Masks are bit patterns; data may write them unsigned (4294967295 for everything).
        f.value = static_cast<int>(static_cast<std::uint32_t>(JsonToInt64(j)));
        return;
    }
    if (j.is_object() && j.contains("value")) {
        // Unwraps the object form by reading its inner value with the same rules.
        Read(f, j["value"], ctx);
        return;
    }
    if (!j.is_array()) {
        // The field keeps its earlier value on this path.
        ctx.Error("a layer mask is a number, a list of layers or {\"value\": n}");
        return;
    }
    std::uint32_t bits = 0;
    for (auto& item : j) {
        int layer = -1;
        if (item.is_number_integer())
            layer = JsonToInt(item);
        else if (item.is_string())
            layer = LayerMask::NameToLayer(item.get<std::string>());
        // The range check keeps the shift below 32 bits. A bad item is reported and skipped, while
        // the others still count.
        if (layer < 0 || layer >= 32) {
            ctx.Error("unknown layer " + item.dump());
            continue;
        }
        bits |= 1u << layer;
    }
    f.value = static_cast<int>(bits);
}

}  // namespace engine
