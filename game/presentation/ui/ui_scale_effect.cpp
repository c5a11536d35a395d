/*
 * Scales an object in and out with one tween of its own, measured against the scale it had at
 * Awake.
 */
#include "game/presentation/ui/ui_scale_effect.h"

#include "engine/reflect/registry.h"
#include "engine/tween/shortcuts.h"

namespace tw = engine::tween;

void UIScaleEffect::Awake() { initScale = gameObject()->localScale(); }

void UIScaleEffect::OnEnable() {
    if (onEnableDo) open();
}

void UIScaleEffect::open() {
    engine::GameObject* o = gameObject();
    o->setLocalScale({0, 0, initScale.z});
    o->SetActive(true);
    // Killed after SetActive, because activation may run OnEnable and start an open of its own.
    _tween.Kill();
    auto s = tw::NewSequence();
    // With seconds 0.15, x widens from 0 to 0.15 s, y reaches a fifth between 0.015 and 0.03 s,
    // then full height at 0.3 s.
    s.Append(tw::ScaleXTo(o, initScale.x, seconds))
        .Insert(seconds / 10, tw::ScaleYTo(o, initScale.y / 5, seconds / 10))
        .Append(tw::ScaleYTo(o, initScale.y, seconds));
    s.SetTarget(o).SetClock(tw::Clock::Real);
    _tween = s;
}

void UIScaleEffect::close() {
    engine::GameObject* o = gameObject();
    _tween.Kill();
    engine::Ref<engine::GameObject> self(o);
    _tween = tw::ScaleXTo(o, 0, seconds).SetClock(tw::Clock::Real).OnComplete([self] {
        if (engine::GameObject* g = self.get()) g->SetActive(false);
    });
}

MIMIC_REGISTER(UIScaleEffect) {
    type.field("seconds", &UIScaleEffect::seconds)
        .field("onEnableDo", &UIScaleEffect::onEnableDo)
        .method("open", &UIScaleEffect::open)
        .method("close", &UIScaleEffect::close);
}
