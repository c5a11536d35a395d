/*
 * Start queues a routine that makes the first copy at the end of the frame and then sets _copied;
 * Update copies only once that flag is set, so it cannot run ahead of the first copy.
 */
#include "game/presentation/camera/bind_sprite.h"

#include "engine/reflect/registry.h"
#include "engine/routine/routine.h"

namespace {
engine::Routine CopyAtEndOfFrame(std::function<void()> copy) {
    co_await engine::EndOfFrame{};
    copy();
}
}  // namespace

void BindSprite::Awake() { _sr = GetComponent<engine::SpriteRenderer>(); }

void BindSprite::Start() {
    if (!_sr) return;
    StartRoutine(CopyAtEndOfFrame([this] {
        Copy();
        _copied = true;
    }));
}

void BindSprite::Update() {
    if (_copied && always) Copy();
}

void BindSprite::Copy() {
    engine::SpriteRenderer* own = _sr.get();
    engine::SpriteRenderer* from = target.get();
    // With either renderer gone, the current sprite stays.
    if (own && from) own->sprite = from->sprite;
}

MIMIC_REGISTER(BindSprite) { type.field("target", &BindSprite::target).field("always", &BindSprite::always); }
