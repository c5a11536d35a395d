/*
 * Awake looks up the "sprite" property once and keeps it; Start makes the first copy at the end of
 * the frame, and FixedUpdate repeats it only after _copied is set. Without the property no routine
 * starts, so _copied stays false.
 */
#include "game/presentation/camera/sprite_field_bind.h"

#include "engine/routine/routine.h"

namespace {
engine::Routine CopyAtEndOfFrame(std::function<void()> copy) {
    co_await engine::EndOfFrame{};
    copy();
}
}  // namespace

void SpriteFieldBind::Awake() {
    // The property belongs to the type found here, so a component assigned later must be of the
    // same type.
    const engine::TypeInfo* type = engine::TypeOf(spriteComponent.get());
    _spriteProperty = type ? type->FindProperty("sprite") : nullptr;
}

void SpriteFieldBind::Start() {
    if (!_spriteProperty) return;
    StartRoutine(CopyAtEndOfFrame([this] {
        Copy();
        _copied = true;
    }));
}

void SpriteFieldBind::FixedUpdate() {
    if (_copied && always) Copy();
}

void SpriteFieldBind::Copy() {
    engine::Component* component = spriteComponent.get();
    engine::SpriteRenderer* from = bindTarget.get();
    if (!_spriteProperty || !component || !from) return;
    _spriteProperty->set(component, engine::Arg::Asset(from->sprite));
}

MIMIC_REGISTER(SpriteFieldBind) {
    type.field("bindTarget", &SpriteFieldBind::bindTarget)
        .field("spriteComponent", &SpriteFieldBind::spriteComponent)
        .field("always", &SpriteFieldBind::always);
}
