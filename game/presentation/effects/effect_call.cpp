/*
 * Turns parameterless or single-argument calls, as events can make them, into requests to the
 * effect manager and the camera controller. Each request looks up the service at that moment and
 * does nothing if the scene has none. The single-effect component and the indexed group share no
 * state; the group's entries are filled from JSON by from_json.
 */
#include "game/presentation/effects/effect_call.h"

#include "engine/reflect/registry.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/effects/effect_manager.h"

using engine::GameObject;
using engine::Vec3;

void from_json(const engine::Json& j, EffectCallDetail& d) {
    // A value that is not an object is refused before d is touched.
    if (!j.is_object()) throw std::runtime_error("expected an object");
    if (j.contains("offset")) j["offset"].get_to(d.offset);
    if (j.contains("effect")) j["effect"].get_to(d.effect);
    if (j.contains("selfParent")) j["selfParent"].get_to(d.selfParent);
}

GameObject* EffectCall::Player() {
    // Searched again whenever the reference is empty, so a hero created later is still found.
    if (!_player) _player = GameObject::FindWithTag("Player");
    return _player.get();
}

void EffectCall::CallEffect() {
    if (EffectManager* m = EffectManager::instance.get()) m->ShowEffect(effect, gameObject()->position());
}

void EffectCall::CallEffectToPlayer() {
    GameObject* hero = Player();
    if (!hero) return;
    if (EffectManager* m = EffectManager::instance.get()) m->ShowEffect(effect, hero->position());
}

void EffectCall::ShowPlayerView(bool show) {
    GameObject* hero = Player();
    if (!hero) return;
    // Only the drawing is switched; the hero's object and its other components stay active.
    if (auto* sprite = hero->GetComponent<engine::SpriteRenderer>()) sprite->setEnabled(show);
}

void EffectCall::ShakeCamera() {
    if (CameraController* camera = CameraController::instance.get()) camera->ShakeShot();
}

void EffectCallGroup::CallEffectByIndex(int index) {
    // Checked while still signed, since a negative index would become a huge one in the cast
    // below.
    if (index < 0 || index >= static_cast<int>(effects.size())) return;
    EffectManager* m = EffectManager::instance.get();
    if (!m) return;
    const EffectCallDetail& detail = effects[static_cast<std::size_t>(index)];
    GameObject* owner = gameObject();
    // For an owner at (10, 2) with x scale -1, an offset of (1.5, 0.5, 0) gives (8.5, 2.5). A
    // scale of exactly 0 counts as mirrored.
    const float mirror = owner->localScale().x > 0 ? 1.0f : -1.0f;
    const Vec3 at = owner->position() + Vec3{detail.offset.x * mirror, detail.offset.y, detail.offset.z};
    if (detail.selfParent)
        m->ShowEffect(detail.effect, at, owner);
    else
        m->ShowEffect(detail.effect, at);
}

MIMIC_REGISTER(EffectCall) {
    type.field("effect", &EffectCall::effect)
        .method("CallEffect", &EffectCall::CallEffect)
        .method("CallEffectToPlayer", &EffectCall::CallEffectToPlayer)
        .method("ShowPlayerView", &EffectCall::ShowPlayerView)
        .method("ShakeCamera", &EffectCall::ShakeCamera);
}

MIMIC_REGISTER(EffectCallGroup) {
    type.field("effects", &EffectCallGroup::effects).method("CallEffectByIndex", &EffectCallGroup::CallEffectByIndex);
}
