#pragma once
// Layer names (0-31) and which layer pairs collide, read from the data folder's layers.json:
//   {"layers": {"0": "Default", "10": "Wall", ...},
//    "collisions": {"Wall": ["Player", "Enemy", ...], ...}}
// A pair collides when either layer lists the other; unlisted pairs do not. Without "collisions"
// (or without the file) every pair collides. The table is read on first use, again after a world
// reset and whenever the data folder changes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
public:
    static constexpr int kCount = 32;

    static const LayerTable& Get();
    // For run-time changes of the matrix (Physics2D::IgnoreLayerCollision).
    static LayerTable& Mutable();
    static void Reload();
    static void MarkStale();

    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed or out-of-range layer.
    std::string LayerToName(int layer) const;
    bool Collides(int a, int b) const;
    std::uint32_t CollisionMask(int layer) const;
    void SetCollides(int a, int b, bool collide);

private:
    void LoadDefaults();
    void LoadFile();
    std::array<std::string, kCount> names_{};
    std::array<std::uint32_t, kCount> rows_{};
};

}  // namespace engine
