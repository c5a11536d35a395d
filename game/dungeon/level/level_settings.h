#pragma once
// The ordered list of levels: a level's number is its index, counted from 0.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/reflect/field_io.h"
#include "engine/render/sprite.h"

struct LevelEntry {
    std::string level;  // the level's scene
    std::shared_ptr<engine::Sprite> sprite;
    float sizeScale = 1;
};

class LevelSettings : public engine::DataAsset {
public:
    std::vector<LevelEntry> Levels;
};

namespace engine {
template <> struct FieldIO<LevelEntry> {
    static void Read(LevelEntry& f, const Json& j, LoadContext& ctx);
    static void Copy(LevelEntry& dst, const LevelEntry& src, CopyContext&) { dst = src; }
    static bool FromArg(LevelEntry&, const Arg&) { return false; }
    static Arg ToArg(const LevelEntry&) { return Arg{}; }
};
}  // namespace engine
