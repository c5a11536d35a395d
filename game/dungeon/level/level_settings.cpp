/*
 * Reads one level entry from JSON, field by field, and registers the list that holds such entries.
 */
#include "game/dungeon/level/level_settings.h"

#include "engine/reflect/json.h"
#include "engine/reflect/registry.h"

namespace engine {
void FieldIO<LevelEntry>::Read(LevelEntry& f, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a level entry is an object with \"level\", \"sprite\" and \"sizeScale\"");
        return;
    }
    f.level = j.value("level", std::string{});
    const std::string at = ctx.path;
    // The path is extended while the sprite is read, so that errors point at it, then restored for
    // the caller.
    ctx.path = at + "/sprite";
    FieldIO<std::shared_ptr<Sprite>>::Read(f.sprite, j.value("sprite", Json()), ctx);
    ctx.path = at;
    f.sizeScale = engine::FloatOr(j, "sizeScale", 1.0f);
}
}  // namespace engine

MIMIC_REGISTER(LevelSettings) { type.field("Levels", &LevelSettings::Levels); }
