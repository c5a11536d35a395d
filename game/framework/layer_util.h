#pragma once
// Layer-mask tests: bit n of a mask stands for layer n (0 to 31).
#include <cstdint>

namespace engine {
class Collider2D;
}

namespace BaseTool {

class LayerUtil {
public:
    LayerUtil() = delete;
    static bool Contains(std::int32_t mask, int layer) {
        return layer >= 0 && layer <= 31 && (static_cast<std::uint32_t>(mask) >> layer) & 1u;
    }
    // The (layer number, mask) form of the makers' library.
    static bool Contains(int layer, std::uint32_t mask) { return Contains(static_cast<std::int32_t>(mask), layer); }
    // False when the collider or its object is missing.
    static bool Contains(std::int32_t mask, const engine::Collider2D* collider);
};

}  // namespace BaseTool
