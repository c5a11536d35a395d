/*
 * Decides which weapon contacts count as hits and how much they hurt. SwingTrigger reduces each
 * contact to an owning object and reports it if that owner is new in the current swing;
 * WeaponDamageHandler takes a touched collider and runs the base damage handling, with the hero's
 * bonus added for that one call.
 */
#include "game/actors/combat/weapon_hit.h"

#include <algorithm>

#include "engine/reflect/registry.h"
#include "game/actors/abstractr_actor.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/i_damage.h"

namespace Combat {
namespace {

bool TakesDamage(const engine::GameObject* o) {
    if (!o) return false;
    for (const auto& c : o->components())
        if (!c->isDestroying() && dynamic_cast<IDamage*>(c.get())) return true;
    return false;
}

// What a hit lands on: the object that takes the damage, as the damage road finds it (the
// collider's own object, else its parent), or the collider's object when nothing there does.
engine::GameObject* HitOwner(engine::Collider2D* collider) {
    engine::GameObject* o = collider->gameObject();
    // TakesDamage answers false for null, so an object without a parent is simply its own owner.
    if (!TakesDamage(o) && TakesDamage(o->parent())) return o->parent();
    return o;
}

}  // namespace

void SwingTrigger::OnEnable() {
    TouchTrigger::OnEnable();
    _hitThisSwing.clear();
}

void SwingTrigger::OnTriggerEnter2D(engine::Collider2D* collider) {
    if (!armed || !PassesLayer(collider)) return;
    // Owners are compared, not colliders, so two colliders that lead to one actor give one hit.
    engine::GameObject* owner = HitOwner(collider);
    std::erase_if(_hitThisSwing, [](const engine::Ref<engine::GameObject>& o) { return !o; });
    if (std::any_of(_hitThisSwing.begin(), _hitThisSwing.end(),
                    [owner](const engine::Ref<engine::GameObject>& o) { return o.get() == owner; }))
        return;
    // Recorded before Send, so a further touch raised by a listener already finds this owner in
    // the list.
    _hitThisSwing.emplace_back(owner);
    Send(collider);
}

void WeaponDamageHandler::Awake() {
    DamageHandler::Awake();
    // An attacker that is already set is kept; the search upwards only fills an empty one.
    if (!damageFrom) damageFrom.reset(GetComponentInParent<AbstractrActor>());
}

void WeaponDamageHandler::HandleTouch(engine::Collider2D* collider) {
    AbstractrActor* from = damageFrom.get();
    if (!from || !from->CompareTag("Player")) {
        DamageHandler::HandleTouch(collider);
        return;
    }
    const int own = damage;
    // The base handler reads the damage field, so the bonus is lent to it and taken back
    // afterwards. With 10 of its own and a bonus of 3 the hit uses 13 and the field returns to 10;
    // left at 13, the next hit would use 16.
    damage = own + GameData::Cache::PlayCacheManage::Cache().damage;
    DamageHandler::HandleTouch(collider);
    damage = own;
}

MIMIC_REGISTER(SwingTrigger) { type.base<TouchTrigger>(); }
MIMIC_REGISTER(WeaponDamageHandler) { type.base<DamageHandler>(); }
}  // namespace Combat
