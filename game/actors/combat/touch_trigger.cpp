/*
 * Filters 2D contact callbacks by layer and passes them on to event lists. The plain trigger
 * reports straight from enter and exit, while the stay variants keep a list of colliders inside,
 * _targetsDic, fed by the physics stay reports. StayTrigger sends from within those reports;
 * StaySyncTrigger only marks presence there and lets its routine do the sending.
 */
#include "game/actors/combat/touch_trigger.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "game/framework/layer_util.h"

bool TouchTrigger::PassesLayer(const engine::Collider2D* collider) const {
    return BaseTool::LayerUtil::Contains(static_cast<std::int32_t>(targetLayer.value), collider);
}

void TouchTrigger::OnTriggerEnter2D(engine::Collider2D* collider) {
    if (PassesLayer(collider)) Send(collider);
}

void TouchTrigger::OnTriggerExit2D(engine::Collider2D* collider) {
    if (PassesLayer(collider)) SendExit(collider);
}

namespace Interactor {

void StayTrigger::Init() { _targetsDic.clear(); }

std::pair<engine::Ref<engine::Collider2D>, float>* StayTrigger::Find(const engine::Collider2D* collider) {
    for (auto& entry : _targetsDic)
        if (entry.first.get() == collider) return &entry;
    return nullptr;
}

void StayTrigger::Forget(const engine::Collider2D* collider) {
    // Entries whose collider no longer exists are dropped in the same sweep, as no exit report may
    // come for them.
    std::erase_if(_targetsDic, [&](const auto& e) { return e.first.get() == collider || !e.first; });
}

void StayTrigger::OnTriggerStay2D(engine::Collider2D* collider) {
    if (PassesLayer(collider)) IntervalTrigger(collider);
}

void StayTrigger::OnTriggerExit2D(engine::Collider2D* collider) { Forget(collider); }

void StayTrigger::IntervalTrigger(engine::Collider2D* collider) {
    const float now = static_cast<float>(engine::Time::time());
    if (auto* entry = Find(collider)) {
        if (now > entry->second + _intervalTime) {
            // The clock restarts at the actual report time, so lateness carries over: with an
            // interval of 1, a report at 11.02 makes the next one wait until after 12.02. It is
            // written before Send because a listener may change the list that entry points into.
            entry->second = now;
            Send(collider);
        }
        return;
    }
    _targetsDic.emplace_back(engine::Ref<engine::Collider2D>(collider), now);
    Send(collider);
}

void StaySyncTrigger::Init() {
    StayTrigger::Init();
    StartPass();
}

void StaySyncTrigger::OnEnable() { StartPass(); }

void StaySyncTrigger::StartPass() {
    // Both Init and OnEnable come here, and the check keeps a second pass from running beside the
    // first.
    if (!_pass.running()) _pass = StartRoutine(ConstantTrigger());
}

void StaySyncTrigger::OnTriggerExit2D(engine::Collider2D* collider) { Forget(collider); }

void StaySyncTrigger::IntervalTrigger(engine::Collider2D* collider) {
    if (auto* entry = Find(collider))
        entry->second = CanTrigger;
    else
        _targetsDic.emplace_back(engine::Ref<engine::Collider2D>(collider), CanTrigger);
}

void StaySyncTrigger::MultiTrigger() {
    // The pass walks a copy because listeners may add or remove entries while it runs. The Find
    // below then skips a collider that was forgotten earlier in the same pass.
    std::vector<engine::Ref<engine::Collider2D>> keys;
    for (const auto& entry : _targetsDic) keys.push_back(entry.first);
    for (const auto& key : keys) {
        engine::Collider2D* c = key.get();
        if (c && Find(c)) Send(c);
    }
}

engine::Routine StaySyncTrigger::ConstantTrigger() {
    for (;;) {
        MultiTrigger();
        co_await engine::WaitForSeconds{_intervalTime};
    }
}

}  // namespace Interactor

MIMIC_REGISTER(TouchTrigger) {
    type.field("targetLayer", &TouchTrigger::targetLayer)
        .field("OnDetectedCollider2D", &TouchTrigger::OnDetectedCollider2D)
        .field("OnExitCollider2D", &TouchTrigger::OnExitCollider2D);
}
namespace Interactor {
MIMIC_REGISTER(StayTrigger) { type.base<TouchTrigger>().field("_intervalTime", &StayTrigger::_intervalTime); }
MIMIC_REGISTER(StaySyncTrigger) { type.base<StayTrigger>(); }
}  // namespace Interactor
