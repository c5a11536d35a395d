/*
 * Stores a material's named numbers and applies its kind's colour rule to one texel at a time.
 * Load builds a material from JSON and is registered with AssetStore during static initialisation.
 * MaterialTexel depends only on its arguments and the stored values, which is what lets the
 * drawing code keep finished pictures.
 */
#include "engine/render/material.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "engine/render/enum_names.h"

namespace engine {
namespace {
// Indexed by the value of MaterialKind for both reading and ToString, so the order must match the
// enumeration.
constexpr std::array<std::string_view, 5> kKindNames = {"Normal", "HurtFlash", "Dissolve", "Stain", "Greyscale"};

Color Lerp(Color a, Color b, float t) {
    return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t), engine::Lerp(a.a, b.a, t)};
}
}  // namespace

Material::Material(MaterialKind k) : kind(k) {
    // An unset parameter reads as 0, which would leave the colours unchanged. Load sets the file's
    // floats afterwards, so they can override this.
    if (k == MaterialKind::Greyscale) floats_["_Amount"] = 1;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // The copy constructor carries the flag over, so a clone of a loaded material would still
    // count as shared.
    m->isAsset_ = false;
    return m;
}

std::shared_ptr<Material> Material::Load(const std::string& path) {
    Json j = ReadDataJson(path);
    auto m = std::make_shared<Material>(j.contains("kind") ? j["kind"].get<MaterialKind>() : MaterialKind::Normal);
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // "materials/ghost.json" gives "ghost". A dot before the last slash belongs to a folder and is
    // ignored; without a slash, npos + 1 wraps to 0 and the same arithmetic holds.
    m->name = path.substr(slash == std::string::npos ? 0 : slash + 1,
                          dot == std::string::npos || dot < slash + 1 ? std::string::npos : dot - slash - 1);
    if (j.contains("color")) m->color = j["color"].get<Color>();
    if (j.contains("floats"))
        for (auto& [k, v] : j["floats"].items()) m->SetFloat(k, JsonToFloat(v));
    m->isAsset_ = true;
    return m;
}

float TexelNoise(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

bool NeedsTexelPass(const Material* m) { return m && m->kind != MaterialKind::Normal; }

Color MaterialTexel(const Material* m, Color t, Vec2 uv, Vec2i cell) {
    if (!m) return t;
    switch (m->kind) {
        case MaterialKind::Normal:
            return t;
        case MaterialKind::HurtFlash: {
            Color white{1, 1, 1, t.a};
            return Lerp(t, white, Clamp01(m->GetFloat("_Amount")));
        }
        case MaterialKind::Dissolve: {
            float amount = m->GetFloat("_Amount");
            // Without this exit the rim test below would tint texels with noise under 0.08 on an
            // undissolved sprite.
            if (amount <= 0) return t;
            float n = TexelNoise(cell.x, cell.y);
            if (n < amount) return {t.r, t.g, t.b, 0};
            constexpr float kRim = 0.08f;
            if (n < amount + kRim) return {0.75f, 0.95f, 1.0f, t.a};
            return t;
        }
        case MaterialKind::Stain: {
            float spread = m->GetFloat("_Spread");
            // Distance from the centre, 0 there and 1 at the corners, roughened by a per-stain noise.
            float dx = uv.x - 0.5f, dy = uv.y - 0.5f;
            float r = std::sqrt(dx * dx + dy * dy) / 0.70710678f;
            // Going through a signed 64-bit integer lets a negative _Diff wrap to a seed;
            // converting a negative float straight to unsigned is undefined.
            auto seed = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(m->GetFloat("_Diff") * 997.0f)));
            // Halving the cell gives each 2x2 block of texels one noise value. With noise 0.4 the
            // centre appears once _Spread passes 0.1 and a corner once it passes 0.85.
            float n = TexelNoise(cell.x / 2, cell.y / 2, seed);
            float reach = r * 0.75f + n * 0.25f;
            if (spread >= 1 || reach < spread) return t;
            return {t.r, t.g, t.b, 0};
        }
        case MaterialKind::Greyscale: {
            float grey = 0.299f * t.r + 0.587f * t.g + 0.114f * t.b;
            return Lerp(t, Color{grey, grey, grey, t.a}, Clamp01(m->GetFloat("_Amount")));
        }
    }
    return t;
}

void from_json(const Json& j, MaterialKind& k) { ReadEnum(j, k, kKindNames, "material kind"); }

const char* ToString(MaterialKind k) { return kKindNames[static_cast<int>(k)].data(); }

namespace {
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterLoader<Material>(Material::Load);
    return true;
}();
}  // namespace

}  // namespace engine
