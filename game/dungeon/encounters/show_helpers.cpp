/*
 * Shows, hides, fades or destroys objects, with each component working on its own. Targets come
 * from references or from name look-ups whose results are kept, and the work is set off by Start,
 * by enabling and disabling, or by calls to the registered methods. CheckShow and FadeHide work in
 * routines that test their references again after a wait, because an object can be destroyed in
 * the meantime.
 */
#include "game/dungeon/encounters/show_helpers.h"

#include <algorithm>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"

// ---- ActiveCtr

void ActiveCtr::FindTarget() {
    engine::GameObject* found = nullptr;
    if (hasParent) {
        // The descendant is found whether it is active or not; only the parent must be active.
        if (auto* parent = engine::GameObject::FindByName(targetParentName)) found = parent->Find(targetName);
    } else {
        found = engine::GameObject::FindByName(targetName);
    }
    // The reference is overwritten even when nothing was found, so after a failed search Active
    // does nothing instead of using an earlier target.
    _target.reset(found);
}

void ActiveCtr::Start() { FindTarget(); }

void ActiveCtr::Active(bool active) {
    if (alwaysFind) FindTarget();
    if (_target) _target->SetActive(active);
}

// ---- CheckShow

void CheckShow::Start() {
    if (!startTrigger) return;
    // Hidden before the delay begins, the target stays hidden when the component is gone, the
    // query is unknown or the answer is no.
    if (showTarget) showTarget->SetActive(false);
    StartRoutine(CheckAfterDelay());
}

engine::Routine CheckShow::CheckAfterDelay() {
    co_await engine::WaitForSeconds{delay};
    if (!checkComponent) co_return;
    const engine::TypeInfo* type = engine::TypeOf(checkComponent.get());
    const engine::QueryInfo* query = type ? type->FindQuery(checkMethod) : nullptr;
    if (!query) {
        engine::Log::Warning("CheckShow on " + gameObject()->path() + ": no yes/no query named \"" + checkMethod +
                             "\"");
        co_return;
    }
    if (!query->call(checkComponent.get())) co_return;
    if (showTarget) showTarget->SetActive(true);
    if (hideTarget) hideTarget->SetActive(false);
}

// ---- DestroyController

void DestroyController::Start() {
    // This replaces whatever target was set, even with startRun off, so a later call of Excute
    // destroys this object.
    if (self) target.reset(gameObject());
    if (!startRun) return;
    if (delaySeconds > 0)
        engine::Destroy(target.get(), delaySeconds);
    else
        Excute();
}

void DestroyController::Excute() {
    if (target) engine::Destroy(target.get());
}

// ---- FadeHide

void FadeHide::Start() {
    if (sr) StartRoutine(Fade());
}

engine::Routine FadeHide::Fade() {
    co_await engine::WaitForSeconds{delay};
    if (!sr) co_return;
    // The colour is read once and written back on each step, so a change made to it elsewhere
    // during the fade is overwritten.
    engine::Color color = sr->GetColor();
    while (color.a > 0) {
        // With a speed of 0.5, an alpha of 1 loses 0.5 per second and reaches 0 after about two
        // seconds.
        const float step = engine::Time::deltaTime() * speed;
        color.a -= step;
        if (!sr) co_return;
        sr->SetColor(color);
        // The sound fades by the same amount, but never below silence.
        if (audioSource) audioSource->volume = std::max(0.0f, audioSource->volume - step);
        if (color.a <= 0) break;
        co_await engine::NextFrame{};
    }
    if (endDestroy) engine::Destroy(gameObject());
}

namespace Basic {

// ---- RandomShow

RandomShow::RandomShow() : random(static_cast<std::uint32_t>(engine::Random::detail::Next() >> 32)) {}

void RandomShow::Start() {
    if (!objects.empty() && startRun) RandomSelect();
}

void RandomShow::HideAll() {
    for (auto& o : objects)
        if (o) o->SetActive(false);
}

void RandomShow::RandomSelect() {
    // With everything hidden first, activeSelf can serve below as the mark for an object already
    // chosen.
    HideAll();
    if (objects.empty()) return;
    // Needs the empty check above: with no objects the upper bound would be -1, below the lower
    // one, which the distribution does not allow.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(objects.size()) - 1);
    for (int n = 0; n < showCount; ++n) {
        // A draw that hits an empty or already shown entry is repeated, ten tries at most for each
        // slot, so fewer than showCount may appear: with a count of 3 and two objects, the third
        // slot uses up its tries.
        for (int draw = 0; draw < 10; ++draw) {
            auto& o = objects[pick(random)];
            if (o && !o->activeSelf()) {
                o->SetActive(true);
                break;
            }
        }
    }
}

// ---- ShowHideController

engine::GameObject* ShowHideController::Lookup(const std::string& path) {
    if (auto it = objCache.find(path); it != objCache.end() && it->second) return it->second.get();
    engine::GameObject* found = engine::GameObject::FindByName(path);
    // Failed look-ups are not cached, so an object that appears later can still be found at a
    // later enable.
    if (found) objCache[path].reset(found);
    return found;
}

void ShowHideController::OnEnable() {
    for (const std::string& path : targetPath)
        if (auto* o = Lookup(path)) o->SetActive(false);
}

void ShowHideController::OnDisable() {
    // Goes over the cache, not targetPath, so only objects found by a look-up are shown, including
    // any that were already hidden before OnEnable.
    for (auto& [path, o] : objCache)
        if (o) o->SetActive(true);
}

}  // namespace Basic

MIMIC_REGISTER(ActiveCtr) {
    type.field("hasParent", &ActiveCtr::hasParent)
        .field("targetParentName", &ActiveCtr::targetParentName)
        .field("targetName", &ActiveCtr::targetName)
        .field("alwaysFind", &ActiveCtr::alwaysFind)
        .method("Active", &ActiveCtr::Active)
        .method("FindTarget", &ActiveCtr::FindTarget);
}
MIMIC_REGISTER(CheckShow) {
    type.field("showTarget", &CheckShow::showTarget)
        .field("hideTarget", &CheckShow::hideTarget)
        .field("checkComponent", &CheckShow::checkComponent)
        .field("checkMethod", &CheckShow::checkMethod)
        .field("startTrigger", &CheckShow::startTrigger)
        .field("delay", &CheckShow::delay);
}
MIMIC_REGISTER(DestroyController) {
    type.field("startRun", &DestroyController::startRun)
        .field("self", &DestroyController::self)
        .field("target", &DestroyController::target)
        .field("delaySeconds", &DestroyController::delaySeconds)
        .method("Excute", &DestroyController::Excute);
}
MIMIC_REGISTER(FadeHide) {
    type.field("audioSource", &FadeHide::audioSource)
        .field("sr", &FadeHide::sr)
        .field("delay", &FadeHide::delay)
        .field("speed", &FadeHide::speed)
        .field("endDestroy", &FadeHide::endDestroy);
}
namespace Basic {
MIMIC_REGISTER(RandomShow) {
    type.field("objects", &RandomShow::objects)
        .field("showCount", &RandomShow::showCount)
        .field("startRun", &RandomShow::startRun)
        .method("RandomSelect", &RandomShow::RandomSelect)
        .method("HideAll", &RandomShow::HideAll);
}
MIMIC_REGISTER(ShowHideController) { type.field("targetPath", &ShowHideController::targetPath); }
}  // namespace Basic
