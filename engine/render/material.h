#pragma once
// A material: how a sprite's texels are turned into the drawn picture, with named real parameters
// ("_Amount", "_Spread", "_Diff") that game code sets at run time. There are no shaders: each kind
// is a fixed texel rule (MaterialTexel) that the drawing code applies.
//   materials/<name>.json: {"kind": "Dissolve", "floats": {"_Amount": 0}, "color": "#ffffff"}
// Kinds:
//   Normal     the texel times the tint;
//   HurtFlash  colour pulled toward white by _Amount (0 none, 1 white), alpha kept;
//   Dissolve   texels whose noise value is below _Amount are discarded, a light rim just above;
//   Stain      a splash that grows from the centre: nothing at _Spread 0, all of it at 1; _Diff
//              seeds the ragged edge so that two stains differ;
//   Greyscale  colour pulled toward its grey by _Amount (1 by default).
// Materials loaded from files are shared; Renderer::material() gives a renderer its own copy
// before code changes a parameter, so one hero's dissolve does not dissolve every sprite.
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/reflect/json.h"

namespace engine {

enum class MaterialKind { Normal, HurtFlash, Dissolve, Stain, Greyscale };

class Material {
public:
    Material() = default;
    explicit Material(MaterialKind kind);

    std::string name;
    MaterialKind kind = MaterialKind::Normal;
    Color color = Color::White();  // multiplies every texel

    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    // 0 for a parameter never set.
    float GetFloat(const std::string& property) const;
    bool HasProperty(const std::string& property) const { return floats_.count(property) > 0; }
    const std::map<std::string, float>& floats() const { return floats_; }

    // True for materials that came from a file (shared by every user).
    bool isAsset() const { return isAsset_; }
    // A run-time copy with the same kind and values, owned by whoever asked.
    std::shared_ptr<Material> Clone() const;

    // Reads "materials/<name>.json"; throws naming the file when it is broken.
    static std::shared_ptr<Material> Load(const std::string& path);

private:
    std::map<std::string, float> floats_;
    bool isAsset_ = false;
};

// Stable small integer hash of a texel cell and a seed, as a value in [0, 1).
float TexelNoise(int x, int y, std::uint32_t seed = 0);

// The drawn colour of one texel under a material. uv is the texel's place in its sprite
// (0..1 from the bottom-left), cell its texel coordinates (for the noise). A null material is Normal.
Color MaterialTexel(const Material* m, Color texel, Vec2 uv, Vec2i cell);

// True when drawing with the material needs the per-texel rule (not just a tint).
bool NeedsTexelPass(const Material* m);

void from_json(const Json& j, MaterialKind& k);
const char* ToString(MaterialKind k);

}  // namespace engine
